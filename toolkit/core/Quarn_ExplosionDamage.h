#pragma once
// Deals damage to damageable objects around this object, once, on its first frame tick: Samples
// rays leave the object's world position evenly around the circle (ray 0 along +Y, then
// clockwise), each up to Radius, and the first solid collider each ray meets, when its layer is in
// Layers, passes Damage / Samples to the nearest Quarn_Damageable at or above its object. Whatever
// a ray meets first ends it, so objects outside Layers shield what lies behind them.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_ExplosionDamage : public engine::Component {
public:
    /// Which hit objects can be damaged. Default all layers.
    engine::LayerMask Layers = engine::LayerMask::all();
    /// Length of each ray in world units. Default 1.
    float Radius = 1.0f;
    /// Total damage, shared out over the rays. Default 10.
    float Damage = 10.0f;
    /// Number of rays; nothing happens for 0 or fewer. Default 32.
    std::int32_t Samples = 32;
    /// Set once the explosion has happened; an object saved with it set never explodes.
    bool HasExploded = false;

    static void describe(engine::TypeBuilder<Quarn_ExplosionDamage>& t);

    /// Casts the rays and deals the damage now (whatever HasExploded says).
    void Explode();

protected:
    void OnTick() override;
};
