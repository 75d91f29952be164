/*
 * Computes one angle and hands the stamp's settings to the destructibles' shared stamping call.
 * The first tick does this once; calling Explode directly stamps again, with a fresh random turn.
 */
#include "toolkit/core/Quarn_ExplosionStamp.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"
#include "toolkit/core/Quarn_Destructible.h"

void Quarn_ExplosionStamp::describe(engine::TypeBuilder<Quarn_ExplosionStamp>& t) {
    t.field("Layers", &Quarn_ExplosionStamp::Layers);
    t.field("StampTex", &Quarn_ExplosionStamp::StampTex);
    t.field("Hardness", &Quarn_ExplosionStamp::Hardness);
    t.field("Size", &Quarn_ExplosionStamp::Size);
    t.field("AngleOffset", &Quarn_ExplosionStamp::AngleOffset);
    t.field("AngleRandomness", &Quarn_ExplosionStamp::AngleRandomness);
    t.field("HasExploded", &Quarn_ExplosionStamp::HasExploded);
    t.operation("Explode", &Quarn_ExplosionStamp::Explode);
}

void Quarn_ExplosionStamp::OnTick() {
    if (HasExploded) return;
    // The flag goes first: an explosion happens once even when it has no effect.
    HasExploded = true;
    Explode();
}

void Quarn_ExplosionStamp::Explode() {
    // The random factor runs from -0.5 to 0.5, so AngleRandomness is the full width of the spread:
    // 30 turns the stamp by up to 15 degrees either way.
    const float angle =
        transform().eulerAngles().z + AngleOffset + engine::Random::range(-0.5f, 0.5f) * AngleRandomness;
    const engine::Vec3 position = transform().position();
    Quarn_Destructible::StampAll(engine::Vec2(position.x, position.y), Size, angle, StampTex.get(), Hardness, Layers);
}
