#include "game/weapons/CallSkillController.h"

// Placeholder bodies; replaced by the implementation.
void CallSkillController::describe(engine::TypeBuilder<CallSkillController>& t) {}
void CallSkillController::UseBomb() {}
void CallSkillController::UseTeleport() {}
void CallSkillController::UseHealth() {}
void CallSkillController::UseSwap() {}
void CallSkillController::OnStart() {}
void CallSkillController::OnTick() {}
engine::Sequence CallSkillController::waitForInit(float time, engine::Vec3 pos) { co_return; }
engine::Sequence CallSkillController::waitPick_Teleport_Off() { co_return; }
engine::Sequence CallSkillController::waitPick_Teleport_On() { co_return; }
void CallSkillController::PrepareSwap() {}
void CallSkillController::UseAt(engine::Vec3 worldPoint) {}
