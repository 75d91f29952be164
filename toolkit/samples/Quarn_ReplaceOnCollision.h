#pragma once
// Destroys this object at its first collision contact and, when the hit was hard enough, spawns a
// copy of a template at the contact's first point with this object's rotation.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_ReplaceOnCollision : public engine::Component {
public:
    /// Smallest relative speed (world units per second) that spawns. Default 0.
    float RelativeVelocityRequired = 0.0f;
    /// What replaces the object; may be empty (the object is then only removed).
    engine::Ref<engine::Template> Spawn;

    static void describe(engine::TypeBuilder<Quarn_ReplaceOnCollision>& t);

protected:
    void OnCollisionContact(const engine::CollisionContact& contact) override;
};
