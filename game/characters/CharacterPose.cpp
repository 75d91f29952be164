/*
 * Chooses a pose name each tick from health, jump, speed and weapons, and asks the child's
 * Animator for it only when the name differs from the last one. OnTick updates the hurt and
 * airborne timers before ChoosePose reads them, so a loss of health shows in the same tick. The
 * references are gathered in OnStart and may be missing; without a player the pose is "Idle".
 */
#include "game/characters/CharacterPose.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/characters/Controller2D.h"
#include "game/characters/Player.h"
#include "game/weapons/CallSkillController.h"
#include "game/weapons/WeaponController.h"

void CharacterPose::describe(engine::TypeBuilder<CharacterPose>& t) {
    t.field("HurtSeconds", &CharacterPose::HurtSeconds);
    t.field("AirborneSeconds", &CharacterPose::AirborneSeconds);
    t.field("WalkSpeed", &CharacterPose::WalkSpeed);
}

void CharacterPose::OnStart() {
    player = getComponent<Player>();
    controller = getComponent<Controller2D>();
    // Baseline for the loss test, so that a drop between start and the first tick is noticed.
    if (player) lastHealth_ = player->Health;
    engine::SceneObject* bodyObject = Player::FinObjectChildByName(&object(), "Body");
    // The root itself does not count as the body, which leaves its animator alone.
    if (bodyObject == &object()) bodyObject = nullptr;
    if (bodyObject) body = bodyObject->getComponent<engine::Animator>();
    if (!player) engine::Log::warning("CharacterPose on '" + object().name() + "': no Player on the object");
    if (!body)
        engine::Log::warning("CharacterPose on '" + object().name() + "': " +
                             (bodyObject ? "the child \"Body\" has no Animator" : "no child named \"Body\""));
}

bool CharacterPose::HoldsReadyWeapon() const {
    for (const WeaponController* w : object().getComponentsInChildren<WeaponController>())
        if (!w->isShooter) return true;
    for (const CallSkillController* s : object().getComponentsInChildren<CallSkillController>())
        if (!s->checkHit) return true;
    return false;
}

std::string CharacterPose::ChoosePose() const {
    const Player* p = player.get();
    if (!p) return "Idle";
    // The order of the tests is the priority: a character hurt in mid-jump shows "Hurt" until the
    // timer ends.
    if (hurtLeft_ > 0.0f) return "Hurt";
    const bool jumping = p->move == Player::Move::JumpLeft || p->move == Player::Move::JumpRight;
    if (p->isCollectBullet || jumping || airborne_ >= AirborneSeconds) return "Jump";
    if (std::fabs(p->Velocity().x) > WalkSpeed) return "Walk";
    if (HoldsReadyWeapon()) return "Aim";
    return "Idle";
}

void CharacterPose::OnTick() {
    const float dt = engine::Time::deltaTime();
    if (const Player* p = player.get()) {
        // A further loss restarts the full time. Otherwise the timer stops at zero: 0.05 s left
        // with a tick of 0.1 s becomes 0.
        if (p->Health < lastHealth_) hurtLeft_ = HurtSeconds;
        else hurtLeft_ = hurtLeft_ > dt ? hurtLeft_ - dt : 0.0f;
        lastHealth_ = p->Health;
    }
    const Controller2D* c = controller.get();
    // Contact below or a missing controller resets the count. With ticks of 0.04 s the default
    // limit of 0.1 is passed on the third tick, at 0.12.
    airborne_ = (c && !c->collisions.below) ? airborne_ + dt : 0.0f;

    const std::string next = ChoosePose();
    if (next == pose_) return;
    // Stored before the animator checks, so a missing state is tried again only after the pose has
    // changed in between.
    pose_ = next;
    engine::Animator* a = body.get();
    if (!a) return;
    if (!a->hasState(next)) {
        if (missing_.insert(next).second)
            engine::Log::warning("CharacterPose on '" + object().name() + "': the \"Body\" Animator has no state \"" +
                                 next + "\"");
        return;
    }
    a->play(next);
}
