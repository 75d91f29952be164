#include "toolkit/core/Quarn_ExplosionForce.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

void Quarn_ExplosionForce::describe(engine::TypeBuilder<Quarn_ExplosionForce>& t) {
    t.field("Layers", &Quarn_ExplosionForce::Layers);
    t.field("Radius", &Quarn_ExplosionForce::Radius);
    t.field("Force", &Quarn_ExplosionForce::Force);
    t.field("Samples", &Quarn_ExplosionForce::Samples);
    t.field("HasExploded", &Quarn_ExplosionForce::HasExploded);
    t.operation("Explode", &Quarn_ExplosionForce::Explode);
}

void Quarn_ExplosionForce::OnTick() {
    if (HasExploded) return;
    HasExploded = true;
    Explode();
}

void Quarn_ExplosionForce::Explode() {
    if (Samples <= 0) return;
    const float share = Force / static_cast<float>(Samples);
    const engine::Vec3 position = transform().position();
    const engine::Vec2 origin(position.x, position.y);
    for (std::int32_t i = 0; i < Samples; ++i) {
        const float angle = glm::radians(static_cast<float>(i) * 360.0f / static_cast<float>(Samples));
        const engine::Vec2 direction(std::sin(angle), std::cos(angle));
        const engine::RayHit hit = engine::Physics::castRay(origin, direction, Radius);
        if (!hit || hit.collider->isTrigger() || !hit.body) continue;
        if (!Layers.contains(hit.collider->object().layer())) continue;
        // Applied at the explosion's own position, not at the hit point; hits near the centre push hardest.
        hit.body->addForceAtPosition(direction * share * (1.0f - hit.fraction), origin);
    }
}
