#include "game/menus/VantorHomeController.h"

// Placeholder bodies; replaced by the implementation.
void VantorHomeController::describe(engine::TypeBuilder<VantorHomeController>& t) {}
void VantorHomeController::GoChoosePlay() {}
std::int32_t VantorHomeController::LoadGold() { return {}; }
void VantorHomeController::OnCreated() {}
