/*
 * Checks the core handle on each tick and switches emission off while it is empty; nothing here
 * switches it on again.
 */
#include "toolkit/samples/Quarn_MothershipThruster.h"

#include "engine/data/TypeRegistry.h"

void Quarn_MothershipThruster::describe(engine::TypeBuilder<Quarn_MothershipThruster>& t) {
    t.field("Particles", &Quarn_MothershipThruster::Particles);
    t.field("Core", &Quarn_MothershipThruster::Core);
}

void Quarn_MothershipThruster::OnTick() {
    if (engine::ParticleEmitter* particles = Particles.get(); particles && !Core) particles->setEmitting(false);
}
