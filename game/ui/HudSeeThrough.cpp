/*
 * Each late tick finds the listed children, measures the characters' bodies on screen and moves
 * each element's fade towards its target, then writes own alpha times fade into the graphics. The
 * own alpha is read once, when a graphic is first seen, because from then on the fade overwrites
 * the colour. The list of elements keeps this state between ticks, and Fade and Covers search it,
 * so they know an element only after a tick has collected it.
 */
#include "game/ui/HudSeeThrough.h"

#include <algorithm>
#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"

void HudSeeThrough::describe(engine::TypeBuilder<HudSeeThrough>& t) {
    t.field("Elements", &HudSeeThrough::Elements);
    t.field("Tags", &HudSeeThrough::Tags);
    t.field("SeeThroughAlpha", &HudSeeThrough::SeeThroughAlpha);
    t.field("FadeSeconds", &HudSeeThrough::FadeSeconds);
}

// Safe to repeat every tick: an element that still has its object keeps its fade, while one whose
// object is gone is looked up again and starts over at 1. A name without a matching child is
// skipped and tried again next tick.
void HudSeeThrough::Collect() {
    for (const std::string& name : Elements) {
        auto e = std::find_if(elements_.begin(), elements_.end(), [&](const Element& x) { return x.name == name; });
        if (e == elements_.end() || !e->object) {
            engine::SceneObject* found = nullptr;
            // The loop does not stop at a match, so the last of several children with the same
            // name is taken.
            for (engine::SceneObject* child : object().children())
                if (child->name() == name) found = child;
            if (!found) continue;
            if (e == elements_.end()) e = elements_.insert(elements_.end(), Element{name, {}, {}, 1.0f});
            e->object = engine::Ref<engine::SceneObject>(found);
            e->graphics.clear();
            e->fade = 1.0f;
        }
        // Pictures made under an element later (digits of a count) join with their own alpha.
        std::erase_if(e->graphics, [](const Graphic& g) { return !g.graphic; });
        // Held in a std::function so that the lambda can call itself for the children. A graphic
        // already listed is left alone: its colour may hold the faded alpha by now, and taking
        // that as its own would make it fainter with each pass.
        std::function<void(engine::SceneObject*)> walk = [&](engine::SceneObject* o) {
            for (const auto& c : o->components()) {
                auto* g = dynamic_cast<engine::UiGraphic*>(c.get());
                if (!g) continue;
                const bool known = std::any_of(e->graphics.begin(), e->graphics.end(),
                                               [g](const Graphic& k) { return k.graphic.get() == g; });
                if (!known) e->graphics.push_back({engine::Ref<engine::UiGraphic>(g), g->color.a});
            }
            for (engine::SceneObject* child : o->children()) walk(child);
        };
        walk(e->object.get());
    }
}

// Without a main camera the list is empty, so no element counts as covered and all return to full.
std::vector<engine::RectF> HudSeeThrough::Bodies() const {
    std::vector<engine::RectF> out;
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return out;
    for (const std::string& tag : Tags) {
        for (engine::SceneObject* o : engine::Scene::active().findObjectsWithTag(tag)) {
            if (!o->activeInHierarchy()) continue;
            const engine::SpriteRenderer* body = nullptr;
            for (engine::SceneObject* child : o->children())
                if (child->name() == "Body") body = child->getComponent<engine::SpriteRenderer>();
            if (!body) body = o->getComponent<engine::SpriteRenderer>();
            engine::Vec3 corners[4];
            if (!body || !body->worldCorners(corners)) continue;
            // The box starts inside out so that the first corner sets both ends. It encloses all
            // four projected corners, so for a rotated sprite it is larger than the picture
            // itself.
            engine::Vec2 lo(1e30f), hi(-1e30f);
            for (const engine::Vec3& c : corners) {
                const engine::Vec3 s = cam->worldToScreen(c);
                lo = glm::min(lo, engine::Vec2(s));
                hi = glm::max(hi, engine::Vec2(s));
            }
            out.push_back({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
        }
    }
    return out;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap. A hidden
// element is never covered.
bool HudSeeThrough::Overlaps(const Element& e, const std::vector<engine::RectF>& bodies) const {
    const engine::SceneObject* o = e.object.get();
    const engine::UiRect* rect = o ? o->getComponent<engine::UiRect>() : nullptr;
    if (!rect || !o->activeInHierarchy()) return false;
    const engine::RectF r = rect->screenRect();
    for (const engine::RectF& b : bodies)
        if (b.x < r.xMax() && r.x < b.xMax() && b.y < r.yMax() && r.y < b.yMax()) return true;
    return false;
}

// Measures the bodies afresh instead of using the last tick's result.
bool HudSeeThrough::Covers(const std::string& element) const {
    const auto bodies = Bodies();
    for (const Element& e : elements_)
        if (e.name == element) return Overlaps(e, bodies);
    return false;
}

float HudSeeThrough::Fade(const std::string& element) const {
    for (const Element& e : elements_)
        if (e.name == element) return e.fade;
    return 1.0f;
}

void HudSeeThrough::OnLateTick() {
    Collect();
    const std::vector<engine::RectF> bodies = Bodies();
    const float low = std::clamp(SeeThroughAlpha, 0.0f, 1.0f);
    // A whole fade (1 to low) takes FadeSeconds; none at all leaves the step whole.
    const float step = FadeSeconds > 0.0f ? engine::Time::unscaledDeltaTime() * (1.0f - low) / FadeSeconds : 1.0f;
    for (Element& e : elements_) {
        const float target = Overlaps(e, bodies) ? low : 1.0f;
        const float before = e.fade;
        // The min and max stop the fade exactly at its target. With the default 0.35 and 0.15
        // seconds, a 0.03 second frame gives a step of 0.03 * 0.65 / 0.15 = 0.13, so five frames
        // lead from 1 to 0.35.
        e.fade = e.fade < target ? std::min(target, e.fade + step) : std::max(target, e.fade - step);
        // Elements resting at 1 are not written. The tick that arrives at 1 still writes, since
        // the fade before it was lower, and so restores the own alpha.
        if (e.fade == 1.0f && before == 1.0f) continue;
        for (Graphic& g : e.graphics)
            if (engine::UiGraphic* graphic = g.graphic.get()) graphic->color.a = g.alpha * e.fade;
    }
}
