/*
 * Turns an explosion into equal packets of damage, one per ray. The first tick raises HasExploded
 * and calls Explode, which casts the shared ray pattern and hands each accepted hit to the nearest
 * damageable object, so a target's total grows with the number of rays that reach it.
 */
#include "toolkit/core/Quarn_ExplosionDamage.h"

#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "toolkit/core/Quarn_Damageable.h"
#include "toolkit/core/Quarn_ExplosionRays.h"
#include "toolkit/core/Quarn_Helper.h"

void Quarn_ExplosionDamage::describe(engine::TypeBuilder<Quarn_ExplosionDamage>& t) {
    t.field("Layers", &Quarn_ExplosionDamage::Layers);
    t.field("Radius", &Quarn_ExplosionDamage::Radius);
    t.field("Damage", &Quarn_ExplosionDamage::Damage);
    t.field("Samples", &Quarn_ExplosionDamage::Samples);
    t.field("HasExploded", &Quarn_ExplosionDamage::HasExploded);
    t.operation("Explode", &Quarn_ExplosionDamage::Explode);
}

void Quarn_ExplosionDamage::OnTick() {
    if (HasExploded) return;
    HasExploded = true;
    Explode();
}

void Quarn_ExplosionDamage::Explode() {
    if (Samples <= 0) return;
    // Damage 10 over 32 samples gives 0.3125 per ray; the share of a ray that finds no target is
    // lost, not passed to the others.
    const float share = Damage / static_cast<float>(Samples);
    const engine::Vec3 position = transform().position();
    const engine::Vec2 origin(position.x, position.y);
    Quarn_CastExplosionRays(origin, Samples, Radius, [&](engine::Vec2, const engine::RayHit& hit) {
        if (hit.collider->isTrigger() || !Layers.contains(hit.collider->object().layer())) return;
        if (auto* damageable = Quarn_Helper::GetComponentUpwards<Quarn_Damageable>(&hit.collider->object(), false))
            damageable->InflictDamage(share);
    });
}
