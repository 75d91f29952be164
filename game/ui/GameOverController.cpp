#include "game/ui/GameOverController.h"

// Placeholder bodies; replaced by the implementation.
void GameOverController::describe(engine::TypeBuilder<GameOverController>& t) {}
void GameOverController::SetPopup(int _Team) {}
int GameOverController::MedalCount(int survivors, int numberPlayer) { return {}; }
void GameOverController::OnTick() {}
