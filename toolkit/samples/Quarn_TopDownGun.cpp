/*
 * Fires bullet copies from the physics tick while the frame tick runs the cooldown down; IsFiring
 * and the cooldown link the two.
 */
#include "toolkit/samples/Quarn_TopDownGun.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/RigidBody.h"
#include "toolkit/core/Quarn_Helper.h"

void Quarn_TopDownGun::describe(engine::TypeBuilder<Quarn_TopDownGun>& t) {
    t.field("Bullet", &Quarn_TopDownGun::Bullet);
    t.field("ShotCooldown", &Quarn_TopDownGun::ShotCooldown);
    t.field("ShootSpeed", &Quarn_TopDownGun::ShootSpeed);
    t.field("IsFiring", &Quarn_TopDownGun::IsFiring);
}

void Quarn_TopDownGun::OnTick() { cooldown -= engine::Time::deltaTime(); }

void Quarn_TopDownGun::OnPhysicsTick() {
    // The cooldown also falls while idle, so the first shot after a pause comes at once.
    if (!IsFiring || !Bullet || !Bullet->root() || cooldown > 0.0f) return;
    // Restarting from the full value drops any time below zero, so missed shots are not made up.
    cooldown = ShotCooldown;
    engine::SceneObject* clone =
        Quarn_Helper::CloneSceneObject(Bullet->root(), nullptr, transform().position(), transform().rotation());
    if (!clone) return;
    if (auto* body = clone->getComponent<engine::RigidBody>()) {
        const engine::Vec3 up = transform().up();
        body->setVelocity(engine::Vec2(up.x, up.y) * ShootSpeed);
    }
}
