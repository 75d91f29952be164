#pragma once
// One wheel of a top-down vehicle: each physics tick it pushes the vehicle's body at the wheel's
// position along the wheel's up direction, with a force of SurfaceSpeed newtons.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_TopDownWheel : public engine::Component {
public:
    /// The body pushed; nothing happens without it.
    engine::Ref<engine::RigidBody> body;
    /// Force along the wheel's up direction, newtons (negative: backwards).
    float SurfaceSpeed = 0.0f;

    static void describe(engine::TypeBuilder<Quarn_TopDownWheel>& t);

protected:
    void OnPhysicsTick() override;
};
