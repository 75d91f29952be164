/*
 * Turns an explosion into many small pushes, one per ray. The first tick raises HasExploded and
 * calls Explode, whose rays add their forces to the bodies they meet, so a body that covers more
 * of the circle collects more pushes.
 */
#include "toolkit/core/Quarn_ExplosionForce.h"

#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "toolkit/core/Quarn_ExplosionRays.h"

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
    // Force 1 over 32 samples gives 0.03125 per ray; a hit at fraction 0.25 passes on three
    // quarters of that, one at fraction 1 nothing.
    const float share = Force / static_cast<float>(Samples);
    const engine::Vec3 position = transform().position();
    const engine::Vec2 origin(position.x, position.y);
    Quarn_CastExplosionRays(origin, Samples, Radius, [&](engine::Vec2 direction, const engine::RayHit& hit) {
        if (hit.collider->isTrigger() || !hit.body || !Layers.contains(hit.collider->object().layer())) return;
        // Applied at the explosion's own position, not at the hit point; hits near the centre push hardest.
        hit.body->addForceAtPosition(direction * share * (1.0f - hit.fraction), origin);
    });
}
