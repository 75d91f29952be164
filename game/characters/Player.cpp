#include "game/characters/Player.h"

// Placeholder bodies; replaced by the implementation.
void Player::describe(engine::TypeBuilder<Player>& t) {}
bool Player::CheckDie() const { return {}; }
void Player::RotateRight() {}
engine::SceneObject* Player::FinObjectChildByName(engine::SceneObject* objParent, std::string_view nameChild) { return {}; }
void Player::ShowHealth() {}
void Player::OnStart() {}
void Player::OnTick() {}
void Player::OnTriggerContact(const engine::TriggerContact& contact) {}
