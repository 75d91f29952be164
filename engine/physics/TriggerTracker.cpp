/*
 * Finds overlapping trigger pairs by asking the broad phase directly. Each update runs three
 * passes per trigger, for touching shapes, the trigger inside another collider's loop, and other
 * colliders inside the trigger's own loop, and all of them report through note(). Two sets carry
 * the state between steps: current_ fills during the update, previous_ holds the last result, and
 * a pair missing from previous_ becomes an enter. The enters go to the dispatcher after the scan,
 * then the sets are swapped.
 */
#include "engine/physics/TriggerTracker.h"

#include <box2d/box2d.h>

#include "engine/physics/BodyAnchor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactDispatcher.h"
#include "engine/physics/FittedShapes.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// The fixture's user data carries its collider as an integer; callers must test the result for
// null.
Collider* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

// Needs a collider with an anchor body. For a body at (10, 0) with no rotation, world (12, 1)
// becomes (2, 1).
Vec2 toBody(const Collider& c, Vec2 world) {
    const b2Vec2 p = b2MulT(c.anchorBody()->GetTransform(), b2Vec2(world.x, world.y));
    return {p.x, p.y};
}

}  // namespace

bool TriggerTracker::sameBody(const Collider& a, const Collider& b) { return a.anchor_ == b.anchor_; }

bool TriggerTracker::note(Collider& trigger, Collider& other) {
    const ColliderPair key(trigger.instanceId(), other.instanceId());
    // A pair found again, through another fixture or another pass, stops here, so it enters at
    // most once per update.
    if (!current_.insert(key).second) return false;
    if (!previous_.count(key)) entered_.emplace_back(&trigger, &other);
    return true;
}

void TriggerTracker::update(PhysicsWorld& world, ContactDispatcher& out) {
    // After the swap at the end of the last update this holds the pairs from the step before that
    // one, so it must be emptied first.
    current_.clear();
    entered_.clear();
    const b2BroadPhase& broadPhase = world.box2d().GetContactManager().m_broadPhase;

    for (Collider* t : world.colliders_) {
        if (!t || !t->isTrigger() || t->fixtures_.empty() || !t->anchorBody()) continue;

        // Shapes that touch the trigger's shapes.
        for (b2Fixture* f : t->fixtures_) {
            // A chain shape has one child per edge, and each needs its own query and overlap test.
            const int children = f->GetShape()->GetChildCount();
            for (int i = 0; i < children; ++i) {
                // The callback reaches the private current_ and note(), which a struct local to a
                // member function may do.
                struct Query {
                    const b2BroadPhase& bp;
                    TriggerTracker& self;
                    Collider& trigger;
                    b2Fixture* fixture;
                    int child;
                    bool QueryCallback(int32 proxyId) {
                        const auto* proxy = static_cast<const b2FixtureProxy*>(bp.GetUserData(proxyId));
                        b2Fixture* g = proxy->fixture;
                        Collider* other = colliderOf(g);
                        // Returning true keeps the query going; false would end it and lose the
                        // remaining candidates.
                        if (!other || other == &trigger || sameBody(*other, trigger)) return true;
                        // Large colliders come back once per proxy, so the set lookup spares
                        // repeated shape tests for a known pair.
                        if (self.current_.count(ColliderPair(trigger.instanceId(), other->instanceId()))) return true;
                        // Box2D stores enlarged boxes in the broad phase, so a hit is only a
                        // candidate until the shapes themselves are tested.
                        if (b2TestOverlap(fixture->GetShape(), child, g->GetShape(), proxy->childIndex,
                                          fixture->GetBody()->GetTransform(), g->GetBody()->GetTransform()))
                            self.note(trigger, *other);
                        return true;
                    }
                } query{broadPhase, *this, *t, f, i};
                b2AABB box;
                exactBox(*f->GetShape(), f->GetBody()->GetTransform(), i, box);
                broadPhase.Query(&query, box);
            }
        }

        // The trigger lying wholly inside a loop (no edge touches it then).
        Vec2 ref;
        if (t->referencePoint(ref)) {
            Bounds2 at;
            at.add(ref);
            world.enclosures_.query(at, [&](Collider& e) {
                if (&e == t || sameBody(e, *t) || !e.anchorBody()) return;
                // containsLocal() takes body coordinates, so the point is first moved into the
                // enclosing collider's frame.
                if (e.containsLocal(toBody(e, ref))) note(*t, e);
            });
        }

        // A trigger loop enclosing other colliders wholly.
        if (t->enclosesArea()) {
            const Bounds2 box = t->worldBoundsNow();
            struct Inside {
                const b2BroadPhase& bp;
                TriggerTracker& self;
                Collider& trigger;
                bool QueryCallback(int32 proxyId) {
                    const auto* proxy = static_cast<const b2FixtureProxy*>(bp.GetUserData(proxyId));
                    Collider* other = colliderOf(proxy->fixture);
                    if (!other || other == &trigger || sameBody(*other, trigger)) return true;
                    if (self.current_.count(ColliderPair(trigger.instanceId(), other->instanceId()))) return true;
                    Vec2 p;
                    // One point is enough to decide here: a collider crossing the loop's edge was
                    // already noted by the shape pass.
                    if (other->referencePoint(p) && trigger.containsLocal(toBody(trigger, p))) self.note(trigger, *other);
                    return true;
                }
            } inside{broadPhase, *this, *t};
            b2AABB aabb;
            aabb.lowerBound.Set(box.min.x, box.min.y);
            aabb.upperBound.Set(box.max.x, box.max.y);
            if (box.valid) broadPhase.Query(&inside, aabb);
        }
    }

    for (auto [trigger, other] : entered_) {
        PendingContact pc;
        pc.trigger = true;
        pc.a = Ref<Collider>(trigger);
        pc.b = Ref<Collider>(other);
        out.add(std::move(pc));
    }
    entered_.clear();
    // Makes this step's pairs the ones to compare with next time. A pair touching in steps 1 and
    // 2, apart in 3 and touching in 4 enters in steps 1 and 4.
    previous_.swap(current_);
}

}  // namespace engine
