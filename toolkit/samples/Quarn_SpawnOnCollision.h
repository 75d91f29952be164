#pragma once
// Spawns a copy of a template where this object's colliders hit something hard enough: at the
// contact's first point (z 0), with this object's rotation, at most once per cooldown.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_SpawnOnCollision : public engine::Component {
public:
    /// Smallest relative speed (world units per second) that spawns. Default 1.
    float RelativeVelocityRequired = 1.0f;
    /// What is spawned; nothing happens without it.
    engine::Ref<engine::Template> Spawn;
    /// Seconds after a spawn during which contacts spawn nothing. Default 0.
    float SpawnCooldown = 0.0f;

    static void describe(engine::TypeBuilder<Quarn_SpawnOnCollision>& t);

protected:
    void OnTick() override;
    void OnCollisionContact(const engine::CollisionContact& contact) override;

private:
    float cooldown = 0.0f;
};
