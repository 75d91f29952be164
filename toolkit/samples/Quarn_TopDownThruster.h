#pragma once
// One thruster of a top-down spaceship: each physics tick it scales itself by its throttle (so a
// flame sprite on it grows and shrinks) and speeds the ship's body along the thruster's up
// direction and about its centre.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_TopDownThruster : public engine::Component {
public:
    /// The body pushed; may be empty (the thruster then only scales).
    engine::Ref<engine::RigidBody> body;
    /// Thrust this moment, usually 0..1 (set by the ship).
    float Throttle = 0.0f;
    /// Acceleration at full throttle, world units per second squared. Default 50.
    float MoveSpeed = 50.0f;
    /// Angular acceleration at full throttle, degrees per second squared (negative: clockwise). Default 5.
    float TurnSpeed = 5.0f;

    static void describe(engine::TypeBuilder<Quarn_TopDownThruster>& t);

protected:
    void OnPhysicsTick() override;
};
