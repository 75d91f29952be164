/*
 * Turns the input axes into wheel state once per frame tick. The car applies no force itself: it
 * writes SurfaceSpeed and the front wheels' rotation, and each wheel pushes the body in its own
 * physics tick.
 */
#include "toolkit/samples/Quarn_TopDownCar.h"

#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"

void Quarn_TopDownCar::describe(engine::TypeBuilder<Quarn_TopDownCar>& t) {
    t.field("FrontLeftWheel", &Quarn_TopDownCar::FrontLeftWheel);
    t.field("FrontRightWheel", &Quarn_TopDownCar::FrontRightWheel);
    t.field("BackLeftWheel", &Quarn_TopDownCar::BackLeftWheel);
    t.field("BackRightWheel", &Quarn_TopDownCar::BackRightWheel);
    t.field("Throttle", &Quarn_TopDownCar::Throttle);
    t.field("ThrottleLimit", &Quarn_TopDownCar::ThrottleLimit);
    t.field("SteeringAngle", &Quarn_TopDownCar::SteeringAngle);
    t.field("SteeringLimit", &Quarn_TopDownCar::SteeringLimit);
}

void Quarn_TopDownCar::OnTick() {
    Throttle = engine::Input::axis("Vertical") * ThrottleLimit;
    // Each wheel gets the full throttle, not a share: an axis value of 0.5 with the default limit
    // gives 5 newtons on each wheel present.
    for (Quarn_TopDownWheel* wheel : {FrontLeftWheel.get(), FrontRightWheel.get(), BackLeftWheel.get(),
                                      BackRightWheel.get()})
        if (wheel) wheel->SurfaceSpeed = Throttle;
    SteeringAngle = engine::Input::axis("Horizontal") * SteeringLimit;
    // A positive rotation about z turns counter-clockwise, so the angle is negated to make
    // positive steering turn right.
    for (Quarn_TopDownWheel* wheel : {FrontLeftWheel.get(), FrontRightWheel.get()})
        if (wheel) wheel->transform().setLocalRotation(engine::rotationZ(-SteeringAngle));
}
