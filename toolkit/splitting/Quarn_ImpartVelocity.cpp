/*
 * Samples the body's motion into two registered fields on the physics tick and writes that sample
 * back on a split message. What is restored is the motion of the last tick, not that of the moment
 * of the split.
 */
#include "toolkit/splitting/Quarn_ImpartVelocity.h"

#include "engine/data/TypeRegistry.h"
#include "engine/physics/RigidBody.h"
#include "toolkit/core/Quarn_SplitData.h"

void Quarn_ImpartVelocity::describe(engine::TypeBuilder<Quarn_ImpartVelocity>& t) {
    t.field("Velocity", &Quarn_ImpartVelocity::Velocity);
    t.field("AngularVelocity", &Quarn_ImpartVelocity::AngularVelocity);
    t.receiver("OnDestructibleSplit", &Quarn_ImpartVelocity::OnDestructibleSplit);
}

engine::RigidBody* Quarn_ImpartVelocity::Body() {
    if (!body) body = getComponent<engine::RigidBody>();
    return body.get();
}

void Quarn_ImpartVelocity::OnPhysicsTick() {
    engine::RigidBody* b = Body();
    if (b == nullptr) return;
    const engine::Vec2 v = b->velocity();
    Velocity = {v.x, v.y, 0.0f};
    AngularVelocity = b->angularVelocity();
}

// The split data is not read, since clones and the original are treated alike.
void Quarn_ImpartVelocity::OnDestructibleSplit(const Quarn_SplitData&) {
    engine::RigidBody* b = Body();
    if (b == nullptr) return;
    b->setVelocity({Velocity.x, Velocity.y});
    b->setAngularVelocity(AngularVelocity);
}
