/*
 * Reduces Box2D's per-fixture callbacks to one queued contact per pair of colliders. BeginContact
 * and EndContact raise and lower a count for the pair, and a count that leaves zero hands a
 * PendingContact to the dispatcher unless the pair is suspended. While the rebuilding flag is set,
 * a pair that drops to zero is suspended instead of erased, so touching again in the following
 * step stays silent. endStep has to run after that step to drop the pairs that did not resume.
 */
#include "engine/physics/ContactListener.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/ContactDispatcher.h"

namespace engine {
namespace {

Collider* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

}  // namespace

void ContactListener::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    // Trigger overlaps are found by the world itself after each step (Box2D misses static pairs).
    if (fa->IsSensor() || fb->IsSensor()) return;
    Collider* a = colliderOf(fa);
    Collider* b = colliderOf(fb);
    if (!a || !b) return;
    PairState& state = pairs_[ColliderPair(a->instanceId(), b->instanceId())];
    // Two colliders meeting through three fixture pairs raise touching from 0 to 3, and only the
    // first call passes. A suspended pair goes from 0 to 1 without passing.
    const bool fresh = state.touching == 0 && !state.suspended;
    ++state.touching;
    if (!fresh) return;

    PendingContact pc;
    pc.trigger = false;
    pc.a = Ref<Collider>(a);
    pc.b = Ref<Collider>(b);
    const b2Vec2 va = fa->GetBody()->GetLinearVelocity();
    const b2Vec2 vb = fb->GetBody()->GetLinearVelocity();
    pc.velocityA = {va.x, va.y};
    pc.velocityB = {vb.x, vb.y};
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    pc.normal = {wm.normal.x, wm.normal.y};
    pc.pointCount = std::min(contact->GetManifold()->pointCount, 2);
    for (int i = 0; i < pc.pointCount; ++i) pc.points[i] = {wm.points[i].x, wm.points[i].y};
    out_.add(std::move(pc));
}

void ContactListener::EndContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) return;
    Collider* a = colliderOf(fa);
    Collider* b = colliderOf(fb);
    if (!a || !b) return;
    auto it = pairs_.find(ColliderPair(a->instanceId(), b->instanceId()));
    if (it == pairs_.end()) return;
    if (--it->second.touching > 0) return;
    it->second.touching = 0;
    if (rebuilding_)
        it->second.suspended = true;
    else
        pairs_.erase(it);
}

void ContactListener::endStep() {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.touching <= 0) {
            it = pairs_.erase(it);
        } else {
            // The pair has resumed, so its next real end and start count as a new contact.
            it->second.suspended = false;
            ++it;
        }
    }
}

int ContactListener::touchingPairs() const {
    int n = 0;
    for (const auto& [pair, state] : pairs_) n += state.touching > 0 ? 1 : 0;
    return n;
}

}  // namespace engine
