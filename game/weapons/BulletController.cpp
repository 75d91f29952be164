#include "game/weapons/BulletController.h"

// Placeholder bodies; replaced by the implementation.
void BulletController::describe(engine::TypeBuilder<BulletController>& t) {}
void BulletController::OnStart() {}
void BulletController::OnTick() {}
