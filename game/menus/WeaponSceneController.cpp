#include "game/menus/WeaponSceneController.h"

// Placeholder bodies; replaced by the implementation.
void WeaponSceneController::describe(engine::TypeBuilder<WeaponSceneController>& t) {}
void WeaponSceneController::ButtonBack() {}
void WeaponSceneController::LoadDataWeapon() {}
void WeaponSceneController::OnStart() {}
void WeaponSceneController::OnTick() {}
