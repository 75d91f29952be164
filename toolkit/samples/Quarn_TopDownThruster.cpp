/*
 * Integrates thrust straight into the body's linear and angular velocity, without forces, so the
 * body's mass plays no part in the added speed.
 */
#include "toolkit/samples/Quarn_TopDownThruster.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"

void Quarn_TopDownThruster::describe(engine::TypeBuilder<Quarn_TopDownThruster>& t) {
    t.field("body", &Quarn_TopDownThruster::body);
    t.field("Throttle", &Quarn_TopDownThruster::Throttle);
    t.field("MoveSpeed", &Quarn_TopDownThruster::MoveSpeed);
    t.field("TurnSpeed", &Quarn_TopDownThruster::TurnSpeed);
}

void Quarn_TopDownThruster::OnPhysicsTick() {
    transform().setLocalScale(engine::Vec3(Throttle, Throttle, Throttle));
    engine::RigidBody* target = body.get();
    if (!target) return;
    const float step = engine::Time::fixedDeltaTime();
    const engine::Vec3 up = transform().up();
    // Throttle 1 with MoveSpeed 50 and a step of 0.02 seconds adds 1 unit per second along up; a
    // negative throttle pushes backwards.
    target->setVelocity(target->velocity() + engine::Vec2(up.x, up.y) * (Throttle * MoveSpeed * step));
    target->setAngularVelocity(target->angularVelocity() + Throttle * TurnSpeed * step);
}
