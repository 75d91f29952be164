/*
 * Aims and launches the weapon held by the acting character. A pointer drag or the keys produce a
 * force, which ShowAim turns into a weapon rotation and a row of preview dots. Releasing the drag,
 * pressing a fire key or calling EnemyShooter all end in Fire, which detaches the weapon and makes
 * it the projectile itself. OnTick arbitrates between the two ways of aiming, and isShooter
 * ensures that one object is launched once.
 */
#include "game/weapons/WeaponController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/ui/UiEvents.h"
#include "game/audio/VantorSoundController.h"
#include "game/characters/Player.h"
#include "game/match/VantorGameController.h"
#include "game/ui/VantorUIManager.h"
#include "game/weapons/WeaponCatalog.h"

#include <SDL_keycode.h>

namespace {
constexpr float kRadToDeg = 57.29578f;

// Key aiming clamps a length, while dragging compares squares, so the shared limit is kept squared
// and rooted here.
float maxForce() { return std::sqrt(WeaponController::MaxForceSquared); }

void showRenderers(engine::SceneObject& o, bool on) {
    for (engine::Drawable* d : o.getComponentsInChildren<engine::Drawable>(true)) d->setEnabled(on);
}
}  // namespace

void WeaponController::describe(engine::TypeBuilder<WeaponController>& t) {
    t.field("pointTemplate", &WeaponController::pointTemplate);
    t.field("numPoint", &WeaponController::numPoint);
    t.field("angle", &WeaponController::angle);
    t.operation("Shooter", &WeaponController::Shooter);
}

bool WeaponController::PointerWorld(engine::Vec3& out) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    out = cam->screenToWorld(engine::Input::pointerPosition3());
    return true;
}

// True only below the height of isClick and, in addition, left of isClickLeft or right of
// isClickRight. OnTick uses it to keep a press there from starting a drag.
bool WeaponController::IsClickMouse(engine::Vec3 pointer) const {
    engine::Camera* cam = engine::Camera::main();
    if (!cam || !gameController) return false;
    const engine::Vec3 w = cam->screenToWorld(pointer);
    engine::SceneObject* band = gameController->isClick.get();
    if (!band) return false;
    const float top = band->transform().position().y;
    if (w.y >= top) return false;
    if (engine::SceneObject* left = gameController->isClickLeft.get())
        if (w.x < left->transform().position().x) return true;
    if (engine::SceneObject* right = gameController->isClickRight.get())
        if (w.x > right->transform().position().x) return true;
    return false;
}

// Scales the vector from fromPos to toPos by 5, then lowers the factor in steps of 0.05 until the
// squared length fits the limit. A drag of length 2 tries 10, then 9.9, then 9.8. The factor
// finally used stays in power. A drag so long that no positive factor fits gives zero force.
engine::Vec2 WeaponController::GetForceFrom(engine::Vec3 fromPos, engine::Vec3 toPos) {
    power = 5.0f;
    const engine::Vec2 d(toPos.x - fromPos.x, toPos.y - fromPos.y);
    engine::Vec2 v = d * power;
    // Stops at the first factor short enough; a non-finite drag would never be, so it gives 0.
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return {0.0f, 0.0f};
    while (v.x * v.x + v.y * v.y > MaxForceSquared && power > 0.0f) {
        power -= 0.05f;
        v = d * power;
    }
    if (power <= 0.0f) {
        power = 0.0f;
        return {0.0f, 0.0f};
    }
    return v;
}

// Places dot n at the point reached after n tenths of a second, using s*t along the launch
// direction minus half g*t*t in height. For velocity (3, 4) the first dot lies 0.3 to the side and
// 0.4 minus 0.005*g up.
void WeaponController::setTrajectoryPoints(engine::Vec3 pStartPosition, engine::Vec2 pVelocity) {
    const float s = std::sqrt(pVelocity.x * pVelocity.x + pVelocity.y * pVelocity.y);
    const float theta = std::atan2(pVelocity.y, pVelocity.x);
    const float g = glm::length(engine::Physics::gravity());
    const float G = glm::length(engine::Physics::generalGravity());
    float t = 0.1f;
    for (auto& ref : listPoint) {
        if (engine::SceneObject* dot = ref.get()) {
            dot->transform().setPosition({pStartPosition.x + s * t * std::cos(theta),
                                          pStartPosition.y + s * t * std::sin(theta) - 0.5f * t * t * g, 2.0f});
            showRenderers(*dot, true);
            // Turns the dot along the flight direction at time t: the sideways speed stays and the
            // upward speed has lost t*G.
            dot->transform().setEulerAngles({0.0f, 0.0f, std::atan2(pVelocity.y - t * G, pVelocity.x) * kRadToDeg});
        }
        // Advances for a lost dot too, so the remaining dots keep their places on the curve.
        t += 0.1f;
    }
}

// Goes from release point to press point, so the shot flies opposite to the pull.
void WeaponController::Shooter() { Fire(GetForceFrom(posUp, posDown), true); }

// The argument is applied as an impulse, so the launch speed is vel divided by the body's mass.
void WeaponController::EnemyShooter(engine::Vec3 vel) { Fire({vel.x, vel.y}, false); }

void WeaponController::OnCreated() {
    listPoint.clear();
    gameController = scene().findComponent<VantorGameController>();
    uiManager = scene().findComponent<VantorUIManager>();
    isContemplate = false;
    isShooter = false;
    if (!pointTemplate) {
        engine::Log::warning("WeaponController on '" + object().name() +
                             "': no pointTemplate; the flight preview is not shown");
        return;
    }
    if (numPoint < 0 || numPoint > MaxPoints) {
        engine::Log::warning("WeaponController on '" + object().name() + "': numPoint " + std::to_string(numPoint) +
                             " is outside 0.." + std::to_string(MaxPoints) + "; clamped");
        numPoint = std::clamp(numPoint, 0, MaxPoints);
    }
    for (int i = 0; i < numPoint; ++i) {
        engine::SceneObject* dot = scene().instantiate(*pointTemplate);
        if (!dot) continue;
        // Dots shrink along the path: with numPoint 10 the first is 10 times scale and the last
        // 4.6 times.
        const float k = scale * (static_cast<float>(numPoint) - 0.6f * static_cast<float>(i));
        dot->transform().setLocalScale({k, k, k});
        showRenderers(*dot, false);
        listPoint.emplace_back(dot);
    }
}

// The dots are separate scene objects, so they must be removed along with the weapon.
void WeaponController::OnDestroyed() {
    for (auto& ref : listPoint)
        if (engine::SceneObject* dot = ref.get()) scene().destroy(dot);
    listPoint.clear();
}

// Without a match controller only the first check applies. checkHit is set by Fire, so one shot
// also blocks aiming with any other weapon that shares the controller.
bool WeaponController::MayAim() const {
    if (isShooter || VantorUIManager::AutoplayBothTeams) return false;
    if (const VantorGameController* gc = gameController.get()) {
        if (gc->checkHit) return false;
        if (gc->typeGame == 0 && gc->gameState.IsEnemyStart) return false;
    }
    return true;
}

bool WeaponController::WeaponBarShowing() const {
    const VantorUIManager* ui = uiManager.get();
    return ui && ui->WeaponBarShowing();
}

void WeaponController::ShowAim(engine::Vec2 f) {
    const float a = std::atan2(f.y, f.x) * kRadToDeg + angle;
    bool facingLeft = false;
    if (gameController)
        if (engine::SceneObject* who = gameController->playerSelected.get())
            if (const Player* p = who->getComponent<Player>()) facingLeft = p->dir == Player::Direction::left;
    // Mirrors the angle for a character facing left: 30 becomes 330.
    transform().setEulerAngles({0.0f, 0.0f, facingLeft ? 360.0f - a : a});
    float mass = 1.0f;
    if (const engine::RigidBody* rb = getComponent<engine::RigidBody>()) mass = rb->mass();
    // Fire changes velocity by impulse / mass, so the preview needs the same division to match the
    // flight.
    setTrajectoryPoints(transform().position(), f / mass);
}

// Returns true when the keys own this frame, and OnTick then ignores the pointer. Once begun, key
// aiming keeps returning true without input until a press or a shot ends it.
bool WeaponController::TickKeys() {
    using engine::Input;
    const float turn = (Input::key(SDLK_q) ? 1.0f : 0.0f) - (Input::key(SDLK_e) ? 1.0f : 0.0f) +
                       Input::axisRaw("Vertical") + Input::axisRaw("AimTurn");
    const float push = (Input::key(SDLK_r) ? 1.0f : 0.0f) - (Input::key(SDLK_f) ? 1.0f : 0.0f) +
                       Input::axisRaw("AimPower");
    const bool fire = Input::keyDown(SDLK_RETURN) || Input::keyDown(SDLK_KP_ENTER) || Input::padButtonDown("x");
    if (!keyAiming_ && turn == 0.0f && push == 0.0f && !fire) return false;
    if (!keyAiming_) {
        keyAiming_ = true;
        bool facingLeft = false;
        if (gameController)
            if (engine::SceneObject* who = gameController->playerSelected.get())
                if (const Player* p = who->getComponent<Player>()) facingLeft = p->dir == Player::Direction::left;
        keyAngle_ = facingLeft ? 180.0f - KeyStartAngle : KeyStartAngle;
        keyForce_ = KeyStartForce;
    }
    const float dt = engine::Time::deltaTime();
    // Positive turn raises the barrel on the side the shot points to.
    const bool pointsLeft = std::cos(keyAngle_ / kRadToDeg) < 0.0f;
    // At 150 degrees the shot points left, so raising it means lowering the angle towards 90.
    keyAngle_ += (pointsLeft ? -turn : turn) * KeyTurnSpeed * dt;
    // Adding 360 first keeps the result from going negative: -5 becomes 355.
    keyAngle_ = std::fmod(keyAngle_ + 360.0f, 360.0f);
    keyForce_ = std::clamp(keyForce_ + push * KeyForceSpeed * dt, 0.0f, maxForce());
    const engine::Vec2 f(std::cos(keyAngle_ / kRadToDeg) * keyForce_, std::sin(keyAngle_ / kRadToDeg) * keyForce_);
    if (fire) {
        Fire(f, true);
        return true;
    }
    ShowAim(f);
    return true;
}

void WeaponController::OnTick() {
    if (!MayAim()) return;
    const bool barShowing = WeaponBarShowing();
    // Keys are read only outside a drag and not in a frame with a press, so a press can take over
    // from key aiming.
    if (!isContemplate && !barShowing && !engine::Input::pointerDown() && TickKeys()) return;

    using engine::Input;
    engine::Vec3 world;
    if (!PointerWorld(world)) return;
    const bool inZone = IsClickMouse(Input::pointerPosition3());
    // Blocks only the start of a drag; one already under way may pass through the zone.
    if (!isContemplate && (inZone || barShowing)) return;

    if (Input::pointerDown()) {
        if (isContemplate || engine::UiEvents::pointerOverInterface()) return;
        posDown = world;
        isContemplate = true;
        keyAiming_ = false;
    } else if (Input::pointerUp() && isContemplate) {
        isContemplate = false;
        posUp = world;
        if (!isShooter) Shooter();
        return;
    } else if (!isContemplate) {
        return;
    }
    // Reached in the press frame and while the drag is held, with the same argument order as
    // Shooter, so the preview shows what a release would launch.
    ShowAim(GetForceFrom(world, posDown));
}

// Sets isShooter first, so a second call does nothing. With clearDots every object tagged as a
// trajectory dot is destroyed; otherwise this weapon's own dots are just hidden.
void WeaponController::Fire(engine::Vec2 impulse, bool clearDots) {
    if (isShooter) return;
    isShooter = true;
    isContemplate = false;
    keyAiming_ = false;
    // Looks again in case the search in OnCreated found nothing.
    if (!gameController) gameController = scene().findComponent<VantorGameController>();
    if (!uiManager) uiManager = scene().findComponent<VantorUIManager>();

    // The projectile leaves the hand: it flies on its own, unmirrored, along the launch.
    if (object().parent()) object().setParent(nullptr, true);
    engine::Vec3 s = transform().localScale();
    transform().setLocalScale({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    // A zero impulse has no direction, so the current rotation is kept.
    if (impulse.x != 0.0f || impulse.y != 0.0f)
        transform().setEulerAngles({0.0f, 0.0f, std::atan2(impulse.y, impulse.x) * kRadToDeg});

    if (auto* box = object().getComponentInChildren<engine::BoxCollider>(true)) box->setEnabled(true);
    if (auto* rb = getComponent<engine::RigidBody>()) {
        rb->setGravityScale(1.0f);
        // As an impulse (velocity changes by impulse / mass), also for a body the physics world
        // has not taken in yet (a weapon fired in the frame it was handed over).
        rb->setVelocity(rb->velocity() + impulse / rb->mass());
    } else {
        engine::Log::warning("WeaponController on '" + object().name() + "': no RigidBody to launch");
    }
    if (clearDots) {
        for (engine::SceneObject* dot : scene().findObjectsWithTag(WeaponCatalog::TagPoint)) scene().destroy(dot);
    } else {
        for (auto& ref : listPoint)
            if (engine::SceneObject* dot = ref.get()) showRenderers(*dot, false);
    }
    if (VantorGameController* gc = gameController.get()) {
        gc->checkHit = true;
        gc->stopTime = true;
    }
    if (VantorUIManager* ui = uiManager.get()) ui->ResetImgGun();
    if (auto* sound = VantorSoundController::Instance.get()) sound->PlayMusicGame("Shot");
}
