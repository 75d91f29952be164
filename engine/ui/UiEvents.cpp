/*
 * Finds what lies under the pointer and passes press, drag and release to the selectable that owns
 * it. Each canvas is flattened into a list of graphics with their rectangles, which is searched
 * from the end so that what is drawn last is hit first. The pressed selectable is remembered
 * between frames, so drags and the release reach it even after the pointer has left it.
 */
#include "engine/ui/UiEvents.h"

#include <algorithm>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSelectable.h"

namespace engine {

namespace {

struct EventState {
    long long lastFrame = -1;
    Ref<UiSelectable> pressed;
    bool over = false;
};

EventState& st() {
    static EventState s;
    return s;
}

void collect(const SceneObject& o, const RectF& parent, bool isCanvasRoot, std::vector<UiEvents::Element>& out) {
    if (!o.activeSelf()) return;
    // An object without a UiRect hands its parent's rectangle on to its children, and the canvas
    // root uses the canvas rectangle itself.
    RectF r = parent;
    if (!isCanvasRoot)
        if (const UiRect* ui = o.getComponent<UiRect>()) r = ui->rectIn(parent);
    for (const auto& c : o.components())
        if (auto* g = dynamic_cast<UiGraphic*>(c.get()); g && g->activeAndEnabled()) out.push_back({g, r});
    for (const SceneObject* child : o.children()) collect(*child, r, false, out);
}

}  // namespace

std::vector<UiEvents::Element> UiEvents::elements(const Canvas& canvas) {
    std::vector<Element> out;
    if (canvas.object().activeInHierarchy()) collect(canvas.object(), canvas.rect(), true, out);
    return out;
}

UiGraphic* UiEvents::hit(Vec2 screen) {
    const std::vector<Canvas*> canvases = Canvas::all();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const Vec2 p = (*it)->screenToCanvas(screen);
        const std::vector<Element> els = elements(**it);
        for (auto e = els.rbegin(); e != els.rend(); ++e)
            if (e->graphic->raycastTarget && e->rect.contains(p)) return e->graphic;
    }
    return nullptr;
}

UiSelectable* UiEvents::selectableFor(const UiGraphic& graphic) {
    for (const SceneObject* o = &graphic.object(); o; o = o->parent()) {
        // The nearest enabled selectable ends the search even when it is not interactable, so a
        // press on it does not reach a selectable further up.
        if (auto* s = o->getComponent<UiSelectable>(); s && s->activeAndEnabled())
            return s->interactable ? s : nullptr;
        if (o->getComponent<Canvas>()) break;
    }
    return nullptr;
}

void UiEvents::process() {
    EventState& s = st();
    if (Time::frameCount() == s.lastFrame) return;
    // Marked before dispatching, so a handler that calls pointerOverInterface() or pressed() does
    // not start a second dispatch.
    s.lastFrame = Time::frameCount();
    const Vec2 p = Input::pointerPosition();
    UiGraphic* under = hit(p);
    UiSelectable* target = under ? selectableFor(*under) : nullptr;
    s.over = under != nullptr;
    if (Input::pointerDown()) {
        // Assigned even when target is null, so a press on empty space forgets any earlier
        // selectable.
        s.pressed = Ref<UiSelectable>(target);
        if (target) target->pointerPressed(p);
    } else if (Input::pointerHeld() && s.pressed) {
        s.pressed->pointerDragged(p);
    }
    // Separate from the chain above, so a press and release within one frame are both delivered.
    if (Input::pointerUp()) {
        if (UiSelectable* held = s.pressed.get()) {
            // Cleared before the callback, so pressed() already returns null inside release
            // handlers.
            s.pressed.reset();
            held->pointerReleased(p, target == held);
        }
    }
}

bool UiEvents::pointerOverInterface() {
    process();
    return st().over || st().pressed;
}

UiSelectable* UiEvents::pressed() {
    process();
    return st().pressed.get();
}

void UiEvents::reset() {
    st().lastFrame = -1;
    st().pressed.reset();
    st().over = false;
}

}  // namespace engine
