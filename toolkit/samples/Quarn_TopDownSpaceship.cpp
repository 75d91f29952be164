/*
 * Mixes the input axes into two throttles and a firing flag once per frame tick and hands them to
 * the thrusters and guns, which act on them in their own physics ticks.
 */
#include "toolkit/samples/Quarn_TopDownSpaceship.h"

#include <algorithm>
#include <cmath>

#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"

void Quarn_TopDownSpaceship::describe(engine::TypeBuilder<Quarn_TopDownSpaceship>& t) {
    t.field("LeftThruster", &Quarn_TopDownSpaceship::LeftThruster);
    t.field("RightThruster", &Quarn_TopDownSpaceship::RightThruster);
    t.field("LeftThrottle", &Quarn_TopDownSpaceship::LeftThrottle);
    t.field("RightThrottle", &Quarn_TopDownSpaceship::RightThrottle);
    t.field("LeftGun", &Quarn_TopDownSpaceship::LeftGun);
    t.field("RightGun", &Quarn_TopDownSpaceship::RightGun);
}

void Quarn_TopDownSpaceship::OnTick() {
    const float horizontal = engine::Input::axis("Horizontal");
    const float vertical = engine::Input::axis("Vertical");
    // With vertical 1 and horizontal 0.5 the left throttle is 1.5 and the right stays 1; with
    // horizontal -0.5 they swap. The sum is not clamped, so it can pass 1 or, in reverse, fall
    // below 0.
    LeftThrottle = vertical + std::fabs(std::max(0.0f, horizontal));
    RightThrottle = vertical + std::fabs(std::min(0.0f, horizontal));
    if (Quarn_TopDownThruster* t = LeftThruster.get()) t->Throttle = LeftThrottle;
    if (Quarn_TopDownThruster* t = RightThruster.get()) t->Throttle = RightThrottle;
    // The flag is written on each tick, also when false, so letting go of the axis stops the guns.
    const bool firing = engine::Input::axis("Jump") > 0.0f;
    if (Quarn_TopDownGun* g = LeftGun.get()) g->IsFiring = firing;
    if (Quarn_TopDownGun* g = RightGun.get()) g->IsFiring = firing;
}
