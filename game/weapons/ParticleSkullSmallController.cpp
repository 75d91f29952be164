#include "game/weapons/ParticleSkullSmallController.h"

// Same fields and behaviour as ParticleCrossController, which registers them.
void ParticleSkullSmallController::describe(engine::TypeBuilder<ParticleSkullSmallController>& t) {}
