#include "game/weapons/ParticleSkullSmallController.h"

// Placeholder bodies; replaced by the implementation.
void ParticleSkullSmallController::describe(engine::TypeBuilder<ParticleSkullSmallController>& t) {}
