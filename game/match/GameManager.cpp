#include "game/match/GameManager.h"

// Placeholder bodies; replaced by the implementation.
void GameManager::describe(engine::TypeBuilder<GameManager>& t) {}
void GameManager::UseGun(int index) {}
bool GameManager::CheckInitPlayer(engine::Vec3 target) const { return {}; }
bool GameManager::CheckPosXPlayer(float posX, const std::vector<float>& listX, float dis) { return {}; }
bool GameManager::CheckTeleportPlayer(engine::Vec3 target) const { return {}; }
void GameManager::OnStart() {}
