#pragma once
// A horizontal slider: a value between minValue and maxValue (whole numbers when asked), set by
// pressing or dragging along its own rectangle (left = minValue). Each change runs the
// value-change bindings (argument kind "value" passes the new value) and listeners. The fill
// rectangle's right anchor and the handle's anchors follow the value.
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSelectable.h"

namespace engine {

class UiSlider : public UiSelectable {
public:
    float minValue = 0.0f;                    ///< (saved)
    float maxValue = 1.0f;                    ///< (saved)
    bool wholeNumbers = false;                ///< values are rounded (saved)
    Ref<UiRect> fillRect;                     ///< anchorMax.x follows the value (saved)
    Ref<UiRect> handleRect;                   ///< anchorMin.x = anchorMax.x follow the value (saved)
    std::vector<UiBinding> onValueChanged;    ///< (saved)

    static void describe(TypeBuilder<UiSlider>& t);

    float value() const { return value_; }
    /// Clamps (and rounds) the value; a change updates the visuals, then runs the bindings and listeners.
    void setValue(float v);
    /// The same without running bindings or listeners.
    void setValueWithoutNotify(float v);
    /// 0..1 across the range (0 when the range is empty).
    float normalizedValue() const;
    void setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * t); }
    void addValueListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }

    void pointerPressed(Vec2 screen) override;
    void pointerDragged(Vec2 screen) override;

protected:
    void OnStart() override;

private:
    float clampValue(float v) const;
    void updateVisuals();
    void setFromPointer(Vec2 screen);

    float value_ = 0.0f;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace engine
