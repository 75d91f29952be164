#pragma once
// Answers the animation events of a character's animations (states played by name).
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"

class AnimEvent : public engine::Component {
public:
    static void describe(engine::TypeBuilder<AnimEvent>& t);

    /// Plays "Hotgun_Idle" (also every frame tick).
    void Pick_ShotGun_Off();
    /// Plays "Bazooka_Idle".
    void Pick_Bazooka_Off();
    /// Plays "Player_Idle".
    void Player_Idle();
    /// Plays "Enemy_Idle".
    void Enemy_Idle();
    /// Enables the box collider of its own object.
    void Pick_Punch();

protected:
    void OnStart() override;
    void OnTick() override;

private:
    /// Plays a state of the animator when it has one (a missing one is logged once).
    void Play(const std::string& state);

    engine::Ref<engine::Animator> anim;
    std::set<std::string> missing_;
};
