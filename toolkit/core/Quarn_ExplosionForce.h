#pragma once
// Pushes rigid bodies around this object, once, on its first frame tick: Samples rays leave the
// object's world position evenly around the circle (ray 0 along +Y, then clockwise), each up to
// Radius; the first solid collider each ray meets, when it has a rigid body and its layer is in
// Layers, gets Force / Samples × (1 − hit fraction) along the ray, applied at the explosion's
// position. Whatever a ray meets first ends it.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_ExplosionForce : public engine::Component {
public:
    /// Which hit objects can be pushed. Default all layers.
    engine::LayerMask Layers = engine::LayerMask::all();
    /// Length of each ray in world units. Default 1.
    float Radius = 1.0f;
    /// Total force (newtons), shared out over the rays. Default 1.
    float Force = 1.0f;
    /// Number of rays; nothing happens for 0 or fewer. Default 32.
    std::int32_t Samples = 32;
    /// Set once the explosion has happened; an object saved with it set never explodes.
    bool HasExploded = false;

    static void describe(engine::TypeBuilder<Quarn_ExplosionForce>& t);

    /// Casts the rays and adds the forces now (whatever HasExploded says).
    void Explode();

protected:
    void OnTick() override;
};
