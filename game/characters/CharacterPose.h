#pragma once
// Drives the Animator of the character's child object "Body" from its Player: "Hurt" for a moment
// after losing health, "Jump" in the air, "Walk" while moving on the ground, "Aim" while an unused
// weapon or skill is in its hand, else "Idle". AnimEvent keeps its own animator on the root.
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"

class Player;
class Controller2D;

class CharacterPose : public engine::Component {
public:
    /// Seconds the "Hurt" state shows after a loss of health (saved, default 0.4).
    float HurtSeconds = 0.4f;
    /// Seconds off the ground before "Jump" shows for a fall (saved, default 0.1; bridges bumps).
    float AirborneSeconds = 0.1f;
    /// Horizontal speed below which a grounded character counts as standing (saved, default 0.05).
    float WalkSpeed = 0.05f;

    static void describe(engine::TypeBuilder<CharacterPose>& t);

    /// The state chosen at the last frame tick ("" before the first).
    const std::string& Pose() const { return pose_; }
    /// The state the character's situation calls for now (advances no timers).
    std::string ChoosePose() const;

protected:
    void OnStart() override;
    void OnTick() override;

private:
    /// A weapon or skill among the descendants that has not been used yet.
    bool HoldsReadyWeapon() const;

    engine::Ref<Player> player;
    engine::Ref<Controller2D> controller;
    engine::Ref<engine::Animator> body;
    std::string pose_;
    int lastHealth_ = 0;
    float hurtLeft_ = 0.0f;
    float airborne_ = 0.0f;
    std::set<std::string> missing_;  // states reported as absent from the animator
};
