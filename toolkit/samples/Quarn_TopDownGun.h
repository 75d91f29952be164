#pragma once
// A gun of a top-down ship: while firing it shoots a copy of its bullet template from its own
// position and rotation along its up direction, at most once per cooldown.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_TopDownGun : public engine::Component {
public:
    /// What is shot; nothing happens without it. A rigid body on its root gets the velocity.
    engine::Ref<engine::Template> Bullet;
    /// Seconds between shots. Default 0.1.
    float ShotCooldown = 0.1f;
    /// Bullet speed in world units per second. Default 10.
    float ShootSpeed = 10.0f;
    /// Shoots while true (set by the ship).
    bool IsFiring = false;

    static void describe(engine::TypeBuilder<Quarn_TopDownGun>& t);

protected:
    void OnTick() override;
    void OnPhysicsTick() override;

private:
    float cooldown = 0.0f;
};
