#pragma once
// Answers the animation events of a character's animations (states played by name).
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"

class AnimEvent : public engine::Component {
public:
    static void describe(engine::TypeBuilder<AnimEvent>& t);

    void Pick_ShotGun_Off();
    void Pick_Bazooka_Off();
    void Player_Idle();
    void Enemy_Idle();
    void Pick_Punch();

protected:
    void OnStart() override;
    void OnTick() override;

private:
    engine::Ref<engine::Animator> anim;
};
