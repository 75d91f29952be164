#include "game/weapons/ParticleCrossController.h"

// Placeholder bodies; replaced by the implementation.
void ParticleCrossController::describe(engine::TypeBuilder<ParticleCrossController>& t) {}
void ParticleCrossController::OnStart() {}
void ParticleCrossController::OnTick() {}
