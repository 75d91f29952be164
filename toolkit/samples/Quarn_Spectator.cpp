/*
 * Turns the input axes into a target velocity, eases Velocity towards it and moves the object by
 * the result, so motion fades out after the keys are released.
 */
#include "toolkit/samples/Quarn_Spectator.h"

#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "toolkit/core/Quarn_Helper.h"

void Quarn_Spectator::describe(engine::TypeBuilder<Quarn_Spectator>& t) {
    t.field("Speed", &Quarn_Spectator::Speed);
    t.field("Dampening", &Quarn_Spectator::Dampening);
    t.field("Velocity", &Quarn_Spectator::Velocity);
}

void Quarn_Spectator::OnTick() {
    const float dt = engine::Time::deltaTime();
    const engine::Vec3 input(engine::Input::axisRaw("Horizontal"), engine::Input::axisRaw("Vertical"), 0.0f);
    // Normalizing keeps diagonals from being faster: (1, 1) at Speed 10 gives about (7.07, 7.07).
    // The threshold avoids normalizing a zero vector.
    const engine::Vec3 target = glm::length(input) > 0.01f ? glm::normalize(input) * Speed : input;
    Velocity = Quarn_Helper::Dampen3(Velocity, target, Dampening, dt, 0.1f);
    transform().translate(Velocity * dt);
}
