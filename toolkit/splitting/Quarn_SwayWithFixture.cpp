/*
 * Advances a phase each tick and turns its sine into a z rotation, until the fixture is reported
 * gone.
 */
#include "toolkit/splitting/Quarn_SwayWithFixture.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "toolkit/core/Quarn_Fixture.h"

void Quarn_SwayWithFixture::describe(engine::TypeBuilder<Quarn_SwayWithFixture>& t) {
    t.field("RequiredFixture", &Quarn_SwayWithFixture::RequiredFixture);
    t.field("Age", &Quarn_SwayWithFixture::Age);
    t.field("TimeScale", &Quarn_SwayWithFixture::TimeScale);
    t.field("Sway", &Quarn_SwayWithFixture::Sway);
}

void Quarn_SwayWithFixture::OnTick() {
    // Returning before Age advances freezes the phase as well as the rotation.
    if (Quarn_Fixture::IsGone(RequiredFixture.get())) return;
    Age += TimeScale * engine::Time::deltaTime();
    // At TimeScale 1 a full swing takes 2π, about 6.28 seconds.
    transform().setLocalRotation(engine::rotationZ(std::sin(Age) * Sway));
}
