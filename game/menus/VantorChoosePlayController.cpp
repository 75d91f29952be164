#include "game/menus/VantorChoosePlayController.h"

// Placeholder bodies; replaced by the implementation.
void VantorChoosePlayController::describe(engine::TypeBuilder<VantorChoosePlayController>& t) {}
void VantorChoosePlayController::ButtonSingle() {}
void VantorChoosePlayController::ButtonSeat() {}
void VantorChoosePlayController::ButtonWeapon() {}
void VantorChoosePlayController::ButtonBack() {}
