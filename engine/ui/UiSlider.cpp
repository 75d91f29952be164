/*
 * Maps a pointer position to a value and the value back to anchors. Pointer input goes through
 * setNormalizedValue to setValue, which notifies; start-up uses setValueWithoutNotify, which does
 * not. Both clamp and move the visuals.
 */
#include "engine/ui/UiSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void UiSlider::describe(TypeBuilder<UiSlider>& t) {
    t.field("minValue", &UiSlider::minValue);
    t.field("maxValue", &UiSlider::maxValue);
    t.field("wholeNumbers", &UiSlider::wholeNumbers);
    t.field("value", &UiSlider::value_);
    t.field("fillRect", &UiSlider::fillRect);
    t.field("handleRect", &UiSlider::handleRect);
    t.field("onValueChanged", &UiSlider::onValueChanged);
}

float UiSlider::clampValue(float v) const {
    // std::clamp needs its low bound first, so limits given in reverse are sorted.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float UiSlider::normalizedValue() const {
    const float range = maxValue - minValue;
    // Also holds for reversed limits: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return range != 0.0f ? std::clamp((value_ - minValue) / range, 0.0f, 1.0f) : 0.0f;
}

void UiSlider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    updateVisuals();
}

void UiSlider::setValue(float v) {
    const float next = clampValue(v);
    // Compared after clamping and rounding, so dragging past an end or within one whole step
    // notifies nobody.
    if (next == value_) return;
    setValueWithoutNotify(next);
    // Iterating over copies lets a callback add bindings or listeners without invalidating the
    // loop.
    const std::vector<UiBinding> bindings = onValueChanged;
    for (const UiBinding& b : bindings) b.invoke(value_);
    const auto listeners = listeners_;
    for (const auto& l : listeners)
        if (l) l(value_);
}

void UiSlider::updateVisuals() {
    const float t = normalizedValue();
    if (UiRect* f = fillRect.get()) f->anchorMax.x = t;
    if (UiRect* h = handleRect.get()) h->anchorMin.x = h->anchorMax.x = t;
}

void UiSlider::OnStart() {
    UiSelectable::OnStart();
    setValueWithoutNotify(value_);
}

void UiSlider::setFromPointer(Vec2 screen) {
    const UiRect* r = getComponent<UiRect>();
    if (!r) return;
    const RectF s = r->screenRect();
    if (s.width <= 0.0f) return;
    // With the rectangle at x = 100 and 200 wide, a pointer at 150 gives 0.25.
    setNormalizedValue(std::clamp((screen.x - s.x) / s.width, 0.0f, 1.0f));
}

void UiSlider::pointerPressed(Vec2 screen) {
    UiSelectable::pointerPressed(screen);
    setFromPointer(screen);
}

void UiSlider::pointerDragged(Vec2 screen) { setFromPointer(screen); }

}  // namespace engine
