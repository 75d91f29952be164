#include "game/characters/MovePlayer.h"

// Placeholder bodies; replaced by the implementation.
void MovePlayer::describe(engine::TypeBuilder<MovePlayer>& t) {}
void MovePlayer::MoveRight_On() {}
void MovePlayer::MoveRight_Off() {}
void MovePlayer::MoveLeft_On() {}
void MovePlayer::MoveLeft_Off() {}
void MovePlayer::JumpLeft_On() {}
void MovePlayer::JumpRight_On() {}
void MovePlayer::OnStart() {}
bool MovePlayer::Allowed() const { return {}; }
