#include "game/weapons/GlowPoisonController.h"

// Placeholder bodies; replaced by the implementation.
void GlowPoisonController::describe(engine::TypeBuilder<GlowPoisonController>& t) {}
void GlowPoisonController::OnTick() {}
