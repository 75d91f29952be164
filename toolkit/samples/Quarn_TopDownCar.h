#pragma once
// A top-down car: the "Vertical" axis sets the throttle of all four wheels, the "Horizontal" axis
// turns the two front wheels.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "toolkit/samples/Quarn_TopDownWheel.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_TopDownCar : public engine::Component {
public:
    /// The wheels; each may be empty.
    engine::Ref<Quarn_TopDownWheel> FrontLeftWheel;
    engine::Ref<Quarn_TopDownWheel> FrontRightWheel;
    engine::Ref<Quarn_TopDownWheel> BackLeftWheel;
    engine::Ref<Quarn_TopDownWheel> BackRightWheel;
    /// The wheels' force this frame ("Vertical" × ThrottleLimit).
    float Throttle = 0.0f;
    /// Force at full throttle, newtons per wheel. Default 10.
    float ThrottleLimit = 10.0f;
    /// The front wheels' turn this frame in degrees, positive to the right.
    float SteeringAngle = 0.0f;
    /// Turn at full steering, degrees. Default 30.
    float SteeringLimit = 30.0f;

    static void describe(engine::TypeBuilder<Quarn_TopDownCar>& t);

protected:
    void OnTick() override;
};
