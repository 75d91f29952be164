#pragma once
// A free-flying viewpoint: the raw "Horizontal" and "Vertical" axes set a target velocity (at
// Speed in the held direction), towards which the velocity is dampened; the object moves by it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_Spectator : public engine::Component {
public:
    /// Target speed in world units per second. Default 10.
    float Speed = 10.0f;
    /// How fast the velocity follows the target (see Quarn_Helper::Dampen3). Default 10.
    float Dampening = 10.0f;
    /// Current velocity in world units per second.
    engine::Vec3 Velocity{0.0f};

    static void describe(engine::TypeBuilder<Quarn_Spectator>& t);

protected:
    void OnTick() override;
};
