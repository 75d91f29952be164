/*
 * Recomputes the mass on both the physics tick and the late tick, so a change in the solid pixel
 * count reaches the body soon after it happens. The component references are looked up on demand
 * and retried while either is missing.
 */
#include "toolkit/splitting/Quarn_DynamicMass.h"

#include "engine/data/TypeRegistry.h"
#include "engine/physics/RigidBody.h"
#include "toolkit/core/Quarn_DestructibleSprite.h"

void Quarn_DynamicMass::describe(engine::TypeBuilder<Quarn_DynamicMass>& t) {
    t.field("MassPerPixel", &Quarn_DynamicMass::MassPerPixel);
    t.operation("UpdateMass", &Quarn_DynamicMass::UpdateMass);
}

void Quarn_DynamicMass::OnPhysicsTick() { UpdateMass(); }

void Quarn_DynamicMass::OnLateTick() { UpdateMass(); }

void Quarn_DynamicMass::UpdateMass() {
    if (!destructibleSprite) destructibleSprite = getComponent<Quarn_DestructibleSprite>();
    if (!body) body = getComponent<engine::RigidBody>();
    Quarn_DestructibleSprite* sprite = destructibleSprite.get();
    engine::RigidBody* b = body.get();
    if (sprite == nullptr || b == nullptr) return;
    const float mass = MassPerPixel * static_cast<float>(sprite->SolidPixelCount());
    // At 0.01 per pixel, 250 solid pixels give 2.5; an unchanged product causes no write.
    if (mass > 0.0f && b->mass() != mass) b->setMass(mass);
}
