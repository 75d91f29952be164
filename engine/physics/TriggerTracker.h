#pragma once
// Finds which trigger colliders overlap which other colliders after each step and queues an enter
// for each pair that was apart at the step before. Done by the world rather than by Box2D because
// Box2D makes no contacts between two bodies that are both static, and a trigger must still see a
// static collider (a character moved by code, say). A collider inside a chain loop or a closed
// edge chain overlaps it too.
#include <unordered_set>
#include <vector>

#include "engine/physics/ColliderPair.h"

namespace engine {

class Collider;
class ContactDispatcher;
class PhysicsWorld;

class TriggerTracker {
public:
    void update(PhysicsWorld& world, ContactDispatcher& out);
    void clear() {
        previous_.clear();
        current_.clear();
    }
    /// Trigger pairs overlapping at the last update (for tests).
    int overlappingPairs() const { return static_cast<int>(previous_.size()); }

private:
    /// Colliders of one anchor move as one (a static object's colliders each carry a body of their own).
    static bool sameBody(const Collider& a, const Collider& b);
    /// Records the pair; true when it is new this update.
    bool note(Collider& trigger, Collider& other);

    std::unordered_set<ColliderPair, ColliderPairHash> previous_;
    std::unordered_set<ColliderPair, ColliderPairHash> current_;
    std::vector<std::pair<Collider*, Collider*>> entered_;
};

}  // namespace engine
