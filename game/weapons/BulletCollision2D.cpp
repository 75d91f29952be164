/*
 * Decides every frame and on contact whether a fired projectile is finished, and carries out its
 * end. OnStart works out the map frame, OnTick tests the position against it and runs the fuse,
 * and the two contact handlers react to terrain and characters. Paths that explode call Detonate
 * first and then CollionActive; leaving the frame calls CollionActive alone. They share ended_, so
 * several causes in one frame still give one explosion and at most one turn change.
 */
#include "game/weapons/BulletCollision2D.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contacts.h"
#include "engine/physics/RigidBody.h"
#include "game/audio/VantorSoundController.h"
#include "game/characters/Player.h"
#include "game/match/VantorGameController.h"
#include "game/weapons/WeaponController.h"

void BulletCollision2D::describe(engine::TypeBuilder<BulletCollision2D>& t) {
    t.field("RelativeVelocityRequired", &BulletCollision2D::RelativeVelocityRequired);
    t.field("explosion", &BulletCollision2D::explosion);
    t.field("dish", &BulletCollision2D::dish);
    t.field("turn", &BulletCollision2D::turn);
    t.field("_DestroyParent", &BulletCollision2D::_DestroyParent);
    t.field("bulletFinish", &BulletCollision2D::bulletFinish);
    t.field("_CheckYMax", &BulletCollision2D::_CheckYMax);
    t.field("FuseRestSeconds", &BulletCollision2D::FuseRestSeconds);
    t.field("FuseLifeSeconds", &BulletCollision2D::FuseLifeSeconds);
    t.operation("CollionActive", &BulletCollision2D::CollionActive);
}

// The search goes upward, so a WeaponController on a parent counts too; a projectile without one
// counts as fired from the start.
bool BulletCollision2D::Armed() const {
    const WeaponController* w = getComponentUpwards<WeaponController>();
    return !w || w->isShooter;
}

float BulletCollision2D::Speed() const {
    const engine::RigidBody* rb = getComponentUpwards<engine::RigidBody>();
    return rb ? glm::length(rb->velocity()) : 0.0f;
}

void BulletCollision2D::OnStart() {
    // Infinite limits make every frame comparison false, so without a usable Map_Front only
    // contacts and the fuse can end the projectile.
    constexpr float inf = std::numeric_limits<float>::infinity();
    xMax = inf;
    yMax = inf;
    xMin = -inf;
    yMin = -inf;
    engine::SceneObject* front = scene().findObjectWithTag("Map_Front");
    const engine::BoxCollider* box = front ? front->getComponent<engine::BoxCollider>() : nullptr;
    if (!box) {
        engine::Log::warning("BulletCollision2D on '" + object().name() +
                             "': no object tagged \"Map_Front\" with a BoxCollider; the map frame is not checked");
        return;
    }
    const engine::Vec3 p = front->transform().position();
    const engine::Vec2 s = box->size();
    const engine::Vec3 k = front->transform().localScale();
    // Half the scaled size lies on each side of the centre: centre 2, size 10 and scale 3 give -13
    // to 17.
    xMax = p.x + s.x * k.x * 0.5f;
    xMin = p.x - s.x * k.x * 0.5f;
    yMin = p.y - s.y * k.y * 0.5f;
    yMax = p.y + s.y * k.y * 0.5f;
    // A negative scale turns the limits round; left that way, every position would count as
    // outside.
    if (xMin > xMax) std::swap(xMin, xMax);
    if (yMin > yMax) std::swap(yMin, yMax);
}

void BulletCollision2D::OnTick() {
    if (ended_ || !Armed()) return;
    const engine::Vec3 pos = transform().position();
    // Without _CheckYMax a projectile may rise out of the frame and fall back in, while the fuse
    // keeps counting.
    if (_CheckYMax && pos.y > yMax) {
        CollionActive();
        return;
    }
    if (pos.x > xMax || pos.x < xMin || pos.y < yMin) {
        CollionActive();
        return;
    }
    // The fuse: a projectile that rests or flies too long detonates where it is.
    const float dt = engine::Time::deltaTime();
    lifeTime_ += dt;
    // Rest must be unbroken: after 1.9 s of rest, one frame at FuseRestSpeed or faster starts
    // again from 0. A projectile without a body has speed 0 and so counts as resting.
    restTime_ = Speed() < FuseRestSpeed ? restTime_ + dt : 0.0f;
    if (restTime_ >= FuseRestSeconds || lifeTime_ >= FuseLifeSeconds) {
        Detonate(pos, false);
        CollionActive();
    }
}

void BulletCollision2D::OnTriggerContact(const engine::TriggerContact& contact) {
    if (ended_ || !contact.other || !Armed()) return;
    engine::SceneObject& other = contact.other->object();
    if (other.compareTag("Player") || other.compareTag("Enemy")) {
        const Player* who = other.getComponent<Player>();
        // The acting character is passed through, so a shot leaving the hand does not explode on
        // its shooter. A tagged object without a Player component is still hit.
        if (who && who->isChoose) return;
        Detonate(transform().position(), true);
        CollionActive();
        return;
    }
    if (other.compareTag("Map")) {
        Detonate(transform().position(), true);
        CollionActive();
    }
}

void BulletCollision2D::OnCollisionContact(const engine::CollisionContact& contact) {
    if (ended_ || !contact.other || !Armed()) return;
    // A softer contact is ignored, and the projectile carries on until a harder hit, the frame or
    // the fuse ends it. The default of 0 lets every contact through, as a length is never below 0.
    if (glm::length(contact.relativeVelocity) < RelativeVelocityRequired) return;
    if (!contact.other->object().compareTag("Map")) return;
    engine::Vec3 at = transform().position();
    // The first contact point puts the explosion on the surface that was struck; without points
    // the projectile's own position serves.
    if (!contact.points.empty()) at = {contact.points.front().x, contact.points.front().y, 0.0f};
    Detonate(at, false);
    CollionActive();
}

void BulletCollision2D::Detonate(engine::Vec3 position, bool withDish) {
    const engine::Quat rotation = transform().rotation();
    if (explosion) {
        scene().instantiate(*explosion, position, rotation);
    } else {
        engine::Log::warning("BulletCollision2D on '" + object().name() + "': no explosion template to create");
    }
    if (withDish && dish) scene().instantiate(*dish, position, rotation);
    if (auto* sound = VantorSoundController::Instance.get()) sound->PlayMusicGame("Explosion");
}

void BulletCollision2D::CollionActive() {
    if (ended_) return;
    // Set before the turn or the scene is touched, so a call that leads back here returns at once.
    ended_ = true;
    if (VantorGameController* gc = scene().findComponent<VantorGameController>()) {
        // Any turn value but 1 only brings the camera back. With 1, the turn changes only if
        // bulletFinish is set and IsChangding is clear.
        if (turn != 1) gc->MoveCameraToObj();
        if (!gc->gameState.IsChangding && turn == 1 && bulletFinish) gc->ChangeTurn();
    }
    engine::SceneObject* parent = object().parent();
    if (_DestroyParent && parent) {
        // A projectile still parented to a character must never take the character with it.
        if (parent->getComponent<Player>())
            engine::Log::warning("BulletCollision2D on '" + object().name() +
                                 "': _DestroyParent would remove the character '" + parent->name() + "'; kept");
        else
            scene().destroy(parent);
    }
    // Needed on every path, since the parent may be absent, a character that is kept, or excluded
    // by _DestroyParent.
    scene().destroy(&object());
}
