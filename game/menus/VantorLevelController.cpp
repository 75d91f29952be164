#include "game/menus/VantorLevelController.h"

// Placeholder bodies; replaced by the implementation.
void VantorLevelController::describe(engine::TypeBuilder<VantorLevelController>& t) {}
void VantorLevelController::LoadSceneChooseMapAndNumberPlayer(int level) {}
void VantorLevelController::ButtonBack() {}
