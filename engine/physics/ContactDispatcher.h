#pragma once
// Contacts queued during a step and handed to components after it: both colliders' objects get
// the hook, and so do the objects of their rigid bodies where those differ. Entries whose
// colliders were destroyed or left the world in the meantime are skipped.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;

struct PendingContact {
    bool trigger = false;
    Ref<Collider> a;
    Ref<Collider> b;
    Vec2 velocityA{0.0f, 0.0f};  ///< a's body velocity at first touch
    Vec2 velocityB{0.0f, 0.0f};
    Vec2 normal{0.0f, 0.0f};  ///< from a towards b
    Vec2 points[2];
    int pointCount = 0;
};

class ContactDispatcher {
public:
    void add(PendingContact contact) { queue_.push_back(std::move(contact)); }
    /// Delivers and forgets everything queued. Handlers may destroy or disable anything.
    void deliver();
    void clear() { queue_.clear(); }
    int pending() const { return static_cast<int>(queue_.size()); }

private:
    /// Calls the hook on every component that is on, of self's object and of its body's object.
    static void deliverTo(const Ref<Collider>& self, const Ref<Collider>& other, const PendingContact& c, bool selfIsA);

    std::vector<PendingContact> queue_;
};

}  // namespace engine
