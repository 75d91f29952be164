#include "game/match/VantorGameController.h"

// Placeholder bodies; replaced by the implementation.
void VantorGameController::describe(engine::TypeBuilder<VantorGameController>& t) {}
void VantorGameController::StartGame() {}
engine::SceneObject* VantorGameController::GetPlayerMyTurn() { return {}; }
void VantorGameController::SetMyTurnForObj(engine::SceneObject* obj) {}
void VantorGameController::ChangeTurn() {}
int VantorGameController::CheckGameOver() { return {}; }
void VantorGameController::ClickTime() {}
void VantorGameController::GamePause() {}
void VantorGameController::GetCountNumPlayer() {}
void VantorGameController::MoveCameraToObj() {}
void VantorGameController::OnStart() {}
void VantorGameController::OnTick() {}
engine::Sequence VantorGameController::WaitForStartGame() { co_return; }
engine::Sequence VantorGameController::WaitToChangeTurn() { co_return; }
void VantorGameController::BeginTurn() {}
