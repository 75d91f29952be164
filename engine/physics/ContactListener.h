#pragma once
// Collects the start of solid contacts during a Box2D step (touching user code is not allowed
// inside Box2D's callbacks, so nothing is delivered here). A pair of colliders counts as one
// contact however many of their fixtures touch. Fixtures rebuilt between steps end their contacts
// only provisionally: touching again in the next step is no new start.
#include <unordered_map>

#include <box2d/box2d.h>

#include "engine/physics/ColliderPair.h"

namespace engine {

class ContactDispatcher;

class ContactListener final : public b2ContactListener {
public:
    explicit ContactListener(ContactDispatcher& out) : out_(out) {}

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    /// Set while fixtures are destroyed only to be rebuilt.
    void setRebuilding(bool rebuilding) { rebuilding_ = rebuilding; }
    /// After a step: pairs that were rebuilt apart and did not touch again are over.
    void endStep();
    void clear() { pairs_.clear(); }
    /// Pairs currently touching (for tests).
    int touchingPairs() const;

private:
    struct PairState {
        int touching = 0;        // fixture contacts touching now
        bool suspended = false;  // ended by a rebuild; may resume without a new start
    };

    ContactDispatcher& out_;
    std::unordered_map<ColliderPair, PairState, ColliderPairHash> pairs_;
    bool rebuilding_ = false;
};

}  // namespace engine
