/*
 * Drives one character tick by tick: a movement command or a knock-back becomes a wanted
 * horizontal speed, the velocity is smoothed and pulled by gravity, and Controller2D carries out
 * the move. The contacts read at the start of a tick were left before its own move, and they
 * decide landing, take-off and smoothing. Explosion contacts only lower Health or start a
 * knock-back; the death test waits for the end of OnTick, where an acting character also hands the
 * turn on. OnStart has to come first, since it derives gravity, jump speed and field bounds.
 */
#include "game/characters/Player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contacts.h"
#include "game/characters/Controller2D.h"
#include "game/match/VantorGameController.h"
#include "game/ui/NumberText.h"

namespace {

constexpr int kBazookaDamage = 11;
constexpr int kPoisonDamage = 10;
// Replaces either amount above, so a shielded character loses 3 where it would have lost 11 or 10.
constexpr int kShieldDamage = 3;

}  // namespace

void Player::describe(engine::TypeBuilder<Player>& t) {
    t.field("index", &Player::index);
    t.field("Health", &Player::Health);
    t.field("isShield", &Player::isShield);
    t.field("jumpHeight", &Player::jumpHeight);
    t.field("timeToJumpApex", &Player::timeToJumpApex);
    t.field("moveSpeed", &Player::moveSpeed);
    t.operation("RotateRight", &Player::RotateRight);
    t.operation("ShowHealth", &Player::ShowHealth);
}

// Advances a damped spring by one step, with e a rational approximation of exp(-x). From rest at 0
// towards 6, with smoothTime 0.1 and a step of 0.02, omega is 20, x is 0.4 and e about 0.67, so
// the first result is about 0.37. The floor on smoothTime keeps omega finite.
float Player::DampedApproach(float current, float target, float& currentVelocity, float smoothTime,
                             float deltaTime) {
    const float T = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / T;
    const float x = omega * deltaTime;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float tmp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * tmp) * e;
    float result = target + (change + tmp) * e;
    // Passing the target ends the approach there, at rest.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        currentVelocity = 0.0f;
    }
    return result;
}

void Player::OnStart() {
    controller = getComponent<Controller2D>();
    move = Move::None;
    // Constant-acceleration jump solved from its apex: height 4 reached in 0.4 s gives gravity -50
    // and a take-off speed of 20. The floor on the squared time prevents a division by zero.
    gravity = -2.0f * jumpHeight / std::max(timeToJumpApex * timeToJumpApex, 1e-8f);
    jumpVelocity = std::fabs(gravity) * timeToJumpApex;
    gameController = scene().findComponent<VantorGameController>();
    if (!controller)
        engine::Log::warning("Player on '" + object().name() + "': no Controller2D on the object; it cannot move");

    engine::SceneObject* front = scene().findObjectWithTag("Map_Front");
    engine::BoxCollider* box = front ? front->getComponent<engine::BoxCollider>() : nullptr;
    if (!box) {
        engine::Log::warning("Player on '" + object().name() + "': " +
                             (front ? "the object tagged \"Map_Front\" has no BoxCollider"
                                    : "no object tagged \"Map_Front\"") +
                             "; the field bounds stay open");
        return;
    }
    const engine::Vec3 P = front->transform().position();
    const engine::Vec2 S = box->size();
    const engine::Vec3 K = front->transform().localScale();
    // Half the scaled width to each side: size 20 at scale 2 around x 0 gives -20 to 20. No upper
    // y limit is kept.
    xMax = P.x + S.x * K.x * 0.5f;
    xMin = P.x - S.x * K.x * 0.5f;
    yMin = P.y - S.y * K.y * 0.5f;
}

void Player::SetFacing(Direction facing) {
    const engine::Vec3 scale(facing == Direction::right ? 1.0f : -1.0f, 1.0f, 1.0f);
    // Written only when it changes: every write moves the colliders and labels below in the world.
    if (transform().localScale() != scale) transform().setLocalScale(scale);
    // Mirroring the label as well cancels the mirroring it inherits from the character. The search
    // can return the character itself when it bears that name, hence the first test.
    if (engine::SceneObject* label = FinObjectChildByName(&object(), "Health"))
        if (label != &object() && label->transform().localScale() != scale) label->transform().setLocalScale(scale);
    dir = facing;
}

void Player::OnTick() {
    const float dt = engine::Time::deltaTime();
    Controller2D* c = controller.get();
    const bool below = c && c->collisions.below;
    // Without this reset gravity would keep adding up while the character stands, and a jump would
    // cling to the ceiling.
    if (c && (c->collisions.above || below)) velocity.y = 0.0f;

    engine::Vec2 input(0.0f);
    if (isCollectBullet) {
        // Knock-back passes through the same smoothing as walking, so a collectVelocity.x of 2
        // asks for 12 units per second at moveSpeed 6.
        input.x = collectVelocity.x;
        velocity.y = collectVelocity.y;
    } else {
        // A character that is not acting cannot obey a walk command, and the release would reach
        // the acting character instead: drop it so it does not start walking on its next turn.
        if (!isChoose && (move == Move::MoveLeft || move == Move::MoveRight)) move = Move::None;
        if (move != Move::None) {
            // Only the acting character owns the turn marker.
            if (isChoose)
                if (engine::SceneObject* marker = scene().findObjectWithTag("MyTurn")) scene().destroy(marker);
            input.x = (move == Move::MoveLeft || move == Move::JumpLeft) ? -1.0f : 1.0f;
        }
        const bool jump = move == Move::JumpLeft || move == Move::JumpRight;
        if (!jump) {
            tookOff_ = false;
        } else if (below && tookOff_) {
            // Back on the ground after its take-off: the jump is over. Without this a left jump
            // whose landing contact was 0.1 or more away would take off again, and again.
            move = Move::None;
            input.x = 0.0f;
            tookOff_ = false;
        } else if (below) {
            // The command stays set during the flight, so the sideways drive lasts until the
            // landing branch above clears it.
            velocity.y = jumpVelocity;
            tookOff_ = true;
        }
        // A jump still in the air when the character stops acting loses its sideways drive but
        // keeps its command until landing.
        if (!isChoose) input = engine::Vec2(0.0f);
    }

    const float smoothing = below ? accelerationTimeGrounded : accelerationTimeAirborne;
    velocity.x = DampedApproach(velocity.x, input.x * moveSpeed, velocityXSmoothing, smoothing, dt);
    velocity.y += gravity * dt;

    if (isCollectBullet) {
        // Keeps collectVelocity.y in step with velocity.y, which the next knock-back tick
        // overwrites from it.
        collectVelocity.y += gravity * dt;
    } else if (velocity.x > 0.0f) {
        SetFacing(Direction::right);
    } else if (velocity.x < 0.0f) {
        SetFacing(Direction::left);
    }

    if (c) c->Move(velocity * dt);

    if (CheckDie()) {
        if (isChoose) {
            // The turn passes on before this character is destroyed, and not while IsChangding is
            // already set.
            VantorGameController* match = gameController.get();
            if (match && !match->gameState.IsChangding) match->ChangeTurn();
        }
        scene().destroy(&object());
    }
}

void Player::OnTriggerContact(const engine::TriggerContact& contact) {
    if (!contact.other) return;
    const engine::SceneObject& source = contact.other->object();
    if (source.compareTag("Explosion_Bazoo")) {
        engine::Log::info("Va cham voi dan bazoo");
        Health = std::max(0, Health - (isShield ? kShieldDamage : kBazookaDamage));
        ShowHealth();
    } else if (source.compareTag("Explosion")) {
        const engine::Vec3 self = transform().position();
        const engine::Vec3 blast = source.transform().position();
        // A blast centred above the character gives no push; one at equal height does.
        if (blast.y > self.y) return;
        isCollectBullet = true;
        const double h = static_cast<double>(self.y) - static_cast<double>(blast.y);
        // A height gap of 0.5 pushes with 0.5, while a gap under 0.3 uses 2.0. Equal x values push
        // to the left.
        const float speed = h >= 0.3 ? static_cast<float>(h) : 2.0f;
        const float sign = self.x > blast.x ? 1.0f : -1.0f;
        collectVelocity = engine::Vec2(sign * speed, 2.0f);
    } else if (source.compareTag("Explosion_Poison")) {
        Health = std::max(0, Health - (isShield ? kShieldDamage : kPoisonDamage));
        ShowHealth();
    }
}

bool Player::CheckDie() const {
    if (Health <= 0) return true;
    const engine::Vec3 p = transform().position();
    // A position exactly on a bound still counts as inside.
    return p.x < xMin || p.x > xMax || p.y < yMin;
}

void Player::RotateRight() {
    SetFacing(Direction::right);
    // Leftover leftward speed would make the next OnTick turn the character left again.
    velocity.x = 0.0f;
}

engine::SceneObject* Player::FinObjectChildByName(engine::SceneObject* objParent, std::string_view nameChild) {
    if (!objParent) return nullptr;
    if (objParent->name() == nameChild) return objParent;
    for (engine::SceneObject* child : objParent->children()) {
        // Skipping a child skips its whole subtree; the starting object itself is not tested for
        // being active.
        if (!child->activeSelf() || child->destroyPending()) continue;
        if (engine::SceneObject* found = FinObjectChildByName(child, nameChild)) return found;
    }
    return nullptr;
}

void Player::ShowHealth() {
    if (NumberText* label = getComponentInChildren<NumberText>()) label->SetNumberText(Health);
}
