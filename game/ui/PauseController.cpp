#include "game/ui/PauseController.h"

// Placeholder bodies; replaced by the implementation.
void PauseController::describe(engine::TypeBuilder<PauseController>& t) {}
void PauseController::Resume() {}
void PauseController::Close() {}
void PauseController::Replay() {}
void PauseController::GoMenu() {}
