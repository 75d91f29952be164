#pragma once
// Cuts a stamp texture into every destructible object under this object, once, on its first
// frame tick, at the object's world position, turned by its Z rotation plus AngleOffset and a
// random spread.
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_ExplosionStamp : public engine::Component {
public:
    /// Which destructible objects are cut. Default all layers.
    engine::LayerMask Layers = engine::LayerMask::all();
    /// The stamp; its alpha (0..1) × Hardness is removed. Without it nothing happens.
    engine::Ref<engine::Texture> StampTex;
    /// Multiplier of the stamp alpha. Default 1.
    float Hardness = 1.0f;
    /// World size of the stamp. Default (1, 1).
    engine::Vec2 Size{1.0f, 1.0f};
    /// Degrees added to the object's rotation. Default 0.
    float AngleOffset = 0.0f;
    /// Width in degrees of the uniform random spread added to the angle. Default 0.
    float AngleRandomness = 0.0f;
    /// Set once the explosion has happened; an object saved with it set never explodes.
    bool HasExploded = false;

    static void describe(engine::TypeBuilder<Quarn_ExplosionStamp>& t);

    /// Stamps now (whatever HasExploded says).
    void Explode();

protected:
    void OnTick() override;
};
