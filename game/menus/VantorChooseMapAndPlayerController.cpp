#include "game/menus/VantorChooseMapAndPlayerController.h"

// Placeholder bodies; replaced by the implementation.
void VantorChooseMapAndPlayerController::describe(engine::TypeBuilder<VantorChooseMapAndPlayerController>& t) {}
void VantorChooseMapAndPlayerController::NextMap() {}
void VantorChooseMapAndPlayerController::PreviosMap() {}
void VantorChooseMapAndPlayerController::NextPlayer() {}
void VantorChooseMapAndPlayerController::PreviosPlayer() {}
void VantorChooseMapAndPlayerController::StartGame() {}
void VantorChooseMapAndPlayerController::ButtonBack() {}
int VantorChooseMapAndPlayerController::OpenMapsForGold(std::int32_t gold) { return {}; }
void VantorChooseMapAndPlayerController::LoadDataMap() {}
void VantorChooseMapAndPlayerController::SetMapInfo() {}
void VantorChooseMapAndPlayerController::OnStart() {}
void VantorChooseMapAndPlayerController::ShowMap() {}
