#include "game/weapons/AniDrillerController.h"

// Placeholder bodies; replaced by the implementation.
void AniDrillerController::describe(engine::TypeBuilder<AniDrillerController>& t) {}
void AniDrillerController::ShowExplosion() {}
void AniDrillerController::Destroy() {}
