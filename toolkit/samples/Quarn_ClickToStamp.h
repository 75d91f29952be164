#pragma once
// Stamps every destructible object under the primary pointer when it goes down: the stamp is
// centred on the world point under the pointer (plane z = 0, see Quarn_PointerPlane).
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_ClickToStamp : public engine::Component {
public:
    /// Which destructible objects are stamped. Default every layer.
    engine::LayerMask Layers = engine::LayerMask::all();
    /// The stamp; its alpha (0..1) × Hardness is removed. Without it nothing is cut.
    engine::Ref<engine::Texture> StampTex;
    /// World size of the stamp. Default (1, 1).
    engine::Vec2 Size{1.0f, 1.0f};
    /// Turn of the stamp in degrees. Default 0.
    float Angle = 0.0f;
    /// Multiplier of the stamp alpha. Default 1.
    float Hardness = 1.0f;

    static void describe(engine::TypeBuilder<Quarn_ClickToStamp>& t);

protected:
    void OnTick() override;
};
