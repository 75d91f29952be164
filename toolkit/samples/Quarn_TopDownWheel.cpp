/*
 * Applies the drive force of a single wheel in each physics tick, using the wheel's current world
 * pose.
 */
#include "toolkit/samples/Quarn_TopDownWheel.h"

#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"

void Quarn_TopDownWheel::describe(engine::TypeBuilder<Quarn_TopDownWheel>& t) {
    t.field("body", &Quarn_TopDownWheel::body);
    t.field("SurfaceSpeed", &Quarn_TopDownWheel::SurfaceSpeed);
}

void Quarn_TopDownWheel::OnPhysicsTick() {
    engine::RigidBody* target = body.get();
    if (!target) return;
    const engine::Vec3 up = transform().up();
    const engine::Vec3 position = transform().position();
    // Pushing at the wheel's position rather than the body's centre lets turned front wheels also
    // rotate the vehicle.
    target->addForceAtPosition(engine::Vec2(up.x, up.y) * SurfaceSpeed, engine::Vec2(position.x, position.y));
}
