#include "game/characters/AnimEvent.h"

// Placeholder bodies; replaced by the implementation.
void AnimEvent::describe(engine::TypeBuilder<AnimEvent>& t) {}
void AnimEvent::Pick_ShotGun_Off() {}
void AnimEvent::Pick_Bazooka_Off() {}
void AnimEvent::Player_Idle() {}
void AnimEvent::Enemy_Idle() {}
void AnimEvent::Pick_Punch() {}
void AnimEvent::OnStart() {}
void AnimEvent::OnTick() {}
