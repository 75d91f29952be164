/*
 * Resolves anchored layout on demand: rect() asks parentRect(), which asks the nearest laid-out
 * ancestor for its rect(), up to a root canvas. Nothing is cached, so a change to an ancestor's
 * fields shows at the next call, and each call costs a walk up the tree.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace engine {

void UiRect::describe(TypeBuilder<UiRect>& t) {
    t.field("anchorMin", &UiRect::anchorMin);
    t.field("anchorMax", &UiRect::anchorMax);
    t.field("pivot", &UiRect::pivot);
    t.field("position", &UiRect::position);
    t.field("size", &UiRect::size);
}

RectF UiRect::rectIn(const RectF& p) const {
    const Vec2 boxMin = p.min() + anchorMin * p.size();
    const Vec2 boxMax = p.min() + anchorMax * p.size();
    const Vec2 own = (boxMax - boxMin) + size;
    const Vec2 anchorPoint = boxMin + (boxMax - boxMin) * pivot;
    // In a parent 800 wide from 0, centre anchors with pivot 0.5, position 10 and size 100 give
    // 400 + 10 - 50 = 360.
    const Vec2 lo = anchorPoint + position - pivot * own;
    return {lo.x, lo.y, own.x, own.y};
}

Canvas* UiRect::canvas() const { return object().getComponentUpwards<Canvas>(); }

RectF UiRect::parentRect() const {
    for (SceneObject* o = object().parent(); o; o = o->parent()) {
        // A root canvas is tested before a UiRect on the same object; objects with neither are
        // skipped.
        if (Canvas* c = o->getComponent<Canvas>(); c && c->isRoot()) return c->rect();
        if (UiRect* r = o->getComponent<UiRect>()) return r->rect();
    }
    Canvas* c = canvas();
    return c ? c->rect() : RectF{};
}

RectF UiRect::rect() const {
    if (Canvas* c = object().getComponent<Canvas>(); c && c->isRoot()) return c->rect();
    return rectIn(parentRect());
}

RectF UiRect::screenRect() const {
    const RectF r = rect();
    const Canvas* c = canvas();
    const float s = c ? c->scaleFactor() : 1.0f;
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

bool UiRect::containsScreenPoint(Vec2 screen) const { return screenRect().contains(screen); }

Vec2 UiRect::pivotPoint() const {
    const RectF r = rect();
    return r.min() + pivot * r.size();
}

void UiRect::setPivotPoint(Vec2 canvasPoint) { position += canvasPoint - pivotPoint(); }

void UiRect::setDrawnSize(Vec2 wanted) {
    const RectF p = parentRect();
    // Inverts the size sum in rectIn: anchors 0 to 1 in an 800-wide parent need size -500 to draw
    // 300.
    size = wanted - (anchorMax - anchorMin) * p.size();
}

}  // namespace engine
