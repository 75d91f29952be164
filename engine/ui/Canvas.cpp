/*
 * Tracks enabled canvases, converts between window and canvas units, and draws the interface.
 * Canvases enter a shared registry when enabled and leave it when disabled; all() filters and
 * sorts that registry, and drawAll() walks the result, drawing the elements UiEvents lists for
 * each canvas. The size and both point conversions rest on scaleFactor(), so they stay consistent.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Display.h"
#include "engine/render/DrawBatcher.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {
std::vector<Canvas*>& registry() {
    static std::vector<Canvas*> r;
    return r;
}
}  // namespace

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.field("referenceWidth", &Canvas::referenceWidth);
    t.field("referenceHeight", &Canvas::referenceHeight);
    t.field("match", &Canvas::match);
    t.field("sortingOrder", &Canvas::sortingOrder);
}

void Canvas::OnEnabled() { registry().push_back(this); }

void Canvas::OnDisabled() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void Canvas::OnTick() { UiEvents::process(); }

float Canvas::scaleFactor() const {
    // The floor of 1 on the reference size prevents a division by zero.
    const float sw = static_cast<float>(Display::width()) / std::max(referenceWidth, 1.0f);
    const float sh = static_cast<float>(Display::height()) / std::max(referenceHeight, 1.0f);
    // A window without area would send log2 to minus infinity and give a scale of 0, by which
    // size() divides.
    if (sw <= 0.0f || sh <= 0.0f) return 1.0f;
    const float m = std::clamp(match, 0.0f, 1.0f);
    // Averaging logarithms gives a geometric blend: ratios 2 and 1 at match 0.5 yield about 1.414,
    // not 1.5, and ratios 2 and 0.5 cancel to 1.
    return std::exp2(std::log2(sw) * (1.0f - m) + std::log2(sh) * m);
}

Vec2 Canvas::size() const {
    const float s = scaleFactor();
    return {static_cast<float>(Display::width()) / s, static_cast<float>(Display::height()) / s};
}

RectF Canvas::rect() const {
    const Vec2 s = size();
    return {0.0f, 0.0f, s.x, s.y};
}

Vec2 Canvas::screenToCanvas(Vec2 screen) const { return screen / scaleFactor(); }

Vec2 Canvas::canvasToScreen(Vec2 canvas) const { return canvas * scaleFactor(); }

bool Canvas::isRoot() const {
    for (const SceneObject* o = object().parent(); o; o = o->parent())
        if (o->getComponent<Canvas>()) return false;
    return true;
}

std::vector<Canvas*> Canvas::all() {
    std::vector<Canvas*> out;
    for (Canvas* c : registry())
        if (c->activeAndEnabled() && c->isRoot()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // Breaking ties by id keeps the order independent of when canvases were enabled, which is
        // what the registry order reflects.
        return a->instanceId() < b->instanceId();
    });
    return out;
}

void Canvas::drawAll(DrawBatcher& batcher) {
    for (Canvas* c : all()) {
        UiDrawContext ctx{batcher, *c, c->scaleFactor(), Display::pixelScale()};
        for (const UiEvents::Element& e : UiEvents::elements(*c)) e.graphic->drawUi(ctx, e.rect);
    }
}

}  // namespace engine
