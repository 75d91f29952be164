/*
 * Keeps the settings of one rigid body and passes changes on to its Box2D body while it has one.
 * Setters check their input, store it, then ask changeableBody for the body, so values set before
 * a body exists are kept in the members. Forces, impulses and torques are not stored and do
 * nothing without a body. Reads that depend on the pose first move the body to its transform, and
 * mass and inertia reads bring the whole world up to date. Enabling in a running scene registers
 * with the world; disabling or destroying takes the body out again.
 */
#include "engine/physics/RigidBody.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

constexpr float kMaxInput = 1.0e9f;  // larger forces and velocities only overflow the solver

// The limit itself is accepted. NaN and infinity fail the first test.
bool usableScalar(float v) { return std::isfinite(v) && std::fabs(v) <= kMaxInput; }

b2Vec2 b2(Vec2 v) { return b2Vec2(v.x, v.y); }

}  // namespace

RigidBody::~RigidBody() {
    // The world holds plain pointers to its bodies, so one that is still registered must leave
    // before its memory goes.
    if (world_) world_->remove(*this);
}

void RigidBody::describe(TypeBuilder<RigidBody>& t) {
    t.field("BodyType", &RigidBody::type_);
    t.field("Mass", &RigidBody::mass_);
    t.field("UseAutoMass", &RigidBody::useAutoMass_);
    t.field("GravityScale", &RigidBody::gravityScale_);
    t.field("LinearDrag", &RigidBody::linearDrag_);
    t.field("AngularDrag", &RigidBody::angularDrag_);
    t.field("FreezeRotation", &RigidBody::freezeRotation_);
    t.field("CollisionDetection", &RigidBody::detection_);
}

void RigidBody::OnEnabled() {
    // Outside a running scene the loaded values are neither corrected nor registered.
    if (!scene().running()) return;
    // Data files bypass the setters: keep Box2D's own rules.
    if (!(mass_ > 0.0f) || !std::isfinite(mass_)) mass_ = 1.0f;
    if (!std::isfinite(gravityScale_)) gravityScale_ = 1.0f;
    // Written as a negated comparison so that NaN, for which every comparison is false, is
    // replaced too.
    if (!(linearDrag_ >= 0.0f) || !std::isfinite(linearDrag_)) linearDrag_ = 0.0f;
    if (!(angularDrag_ >= 0.0f) || !std::isfinite(angularDrag_)) angularDrag_ = 0.0f;
    // A loaded enum can hold any integer, so each known value is tested by name.
    if (type_ != BodyType::Dynamic && type_ != BodyType::Kinematic && type_ != BodyType::Static) type_ = BodyType::Dynamic;
    if (detection_ != CollisionDetection::Auto && detection_ != CollisionDetection::Discrete &&
        detection_ != CollisionDetection::Continuous) {
        Log::error("rigid body on '" + object().name() + "': CollisionDetection " +
                   std::to_string(static_cast<int>(detection_)) + " is not 0, 1 or 2; Auto used");
        detection_ = CollisionDetection::Auto;
    }
    // Comes last, so that the world meets the corrected values.
    PhysicsWorld::of(scene()).add(*this);
}

void RigidBody::OnDisabled() {
    if (world_) world_->remove(*this);
}

bool RigidBody::usable(Vec2 v) { return usableScalar(v.x) && usableScalar(v.y); }

// Returns true when the caller must stop; the error is already logged then.
bool RigidBody::refuse(const char* what, Vec2 v) const {
    if (usable(v)) return false;
    Log::error("rigid body on '" + object().name() + "': " + what + " is not finite or too large; ignored");
    return true;
}

// The gate for changes to the Box2D body. It gives null silently when there is no body, and null
// with an error while Box2D is locked in a step, when its bodies must not be altered. Callers
// therefore test the result before touching the body.
b2Body* RigidBody::changeableBody() const {
    if (!world_ || !anchor_.body) return nullptr;
    if (world_->box2d().IsLocked()) {
        Log::error("rigid body on '" + object().name() + "': changed during a physics step; ignored");
        return nullptr;
    }
    // Noted before the caller makes its change; without it the next step could be skipped as
    // resting and the change would have no effect.
    world_->noteChange();
    return anchor_.body;
}

// Brings the body to a transform that code has moved since it was last placed. It is const so that
// getters can use it, hence the cast. While Box2D is locked the pose is left as it is.
void RigidBody::syncPose() const {
    if (world_ && anchor_.body && !world_->box2d().IsLocked())
        world_->placeAnchor(const_cast<BodyAnchor&>(anchor_));
}

void RigidBody::setBodyType(BodyType type) {
    if (type == type_) return;
    type_ = type;
    // The returned pointer serves only as a test that the body may be changed now.
    if (changeableBody()) world_->bodyTypeChanged(*this);
}

float RigidBody::mass() const {
    if (!useAutoMass_) return mass_;
    // Collider edits may still be waiting, and the shape mass is right only after they are built.
    // Without a positive shape mass the answer is 1.
    if (world_) world_->sync();
    return shapeMass_ > 0.0f ? shapeMass_ : 1.0f;
}

void RigidBody::setMass(float mass) {
    if (!(mass > 0.0f) || !usableScalar(mass)) {
        Log::error("rigid body on '" + object().name() + "': mass must be positive and finite; ignored");
        return;
    }
    // The same number still counts as a change while auto mass is on, because this call also
    // switches auto mass off.
    if (mass == mass_ && !useAutoMass_) return;
    mass_ = mass;
    useAutoMass_ = false;
    anchor_.massDirty = true;
    // Applied at once so that an impulse right after sees the new mass.
    if (changeableBody()) world_->applyMass(*this);
}

void RigidBody::setUseAutoMass(bool on) {
    if (on == useAutoMass_) return;
    // mass_ is left alone, so switching auto mass off brings back the mass last set.
    useAutoMass_ = on;
    anchor_.massDirty = true;
    if (changeableBody()) world_->applyMass(*this);
}

float RigidBody::inertia() const {
    if (world_) world_->sync();
    return inertia_;
}

Vec2 RigidBody::worldCenterOfMass() const {
    if (!anchor_.body) return {transform().position().x, transform().position().y};
    if (world_) world_->sync();
    const b2Vec2 c = anchor_.body->GetWorldCenter();
    return {c.x, c.y};
}

void RigidBody::setGravityScale(float scale) {
    if (!usableScalar(scale)) {
        Log::error("rigid body on '" + object().name() + "': gravity scale is not finite; ignored");
        return;
    }
    gravityScale_ = scale;
    if (b2Body* b = changeableBody()) {
        b->SetGravityScale(scale);
        // Box2D does not wake a body for a new gravity scale, so a sleeping one would go on
        // hanging or resting under the old pull.
        b->SetAwake(true);
    }
}

void RigidBody::setLinearDrag(float drag) {
    if (!(drag >= 0.0f) || !usableScalar(drag)) {
        Log::error("rigid body on '" + object().name() + "': linear drag must be 0 or more and finite; ignored");
        return;
    }
    linearDrag_ = drag;
    // Does not wake the body; a sleeping one has no motion for drag to slow.
    if (b2Body* b = changeableBody()) b->SetLinearDamping(drag);
}

void RigidBody::setAngularDrag(float drag) {
    if (!(drag >= 0.0f) || !usableScalar(drag)) {
        Log::error("rigid body on '" + object().name() + "': angular drag must be 0 or more and finite; ignored");
        return;
    }
    angularDrag_ = drag;
    if (b2Body* b = changeableBody()) b->SetAngularDamping(drag);
}

void RigidBody::setFreezeRotation(bool freeze) {
    if (freeze == freezeRotation_) return;
    freezeRotation_ = freeze;
    if (b2Body* b = changeableBody()) {
        b->SetFixedRotation(freeze);  // resets Box2D's mass data: put ours back
        world_->applyMass(*this);
    }
}

Vec2 RigidBody::velocity() const {
    // Before a body exists this is the last value set; afterwards the body's own velocity counts,
    // which the solver changes.
    if (!anchor_.body) return velocity_;
    const b2Vec2 v = anchor_.body->GetLinearVelocity();
    return {v.x, v.y};
}

void RigidBody::setVelocity(Vec2 velocity) {
    if (refuse("velocity", velocity)) return;
    velocity_ = velocity;
    if (b2Body* b = changeableBody()) b->SetLinearVelocity(b2(velocity));
}

float RigidBody::angularVelocity() const {
    if (!anchor_.body) return angularVelocity_;
    // Degrees per second on this side, radians in Box2D: 180 set here is about 3.1416 there.
    return glm::degrees(anchor_.body->GetAngularVelocity());
}

void RigidBody::setAngularVelocity(float degreesPerSecond) {
    if (!usableScalar(degreesPerSecond)) {
        Log::error("rigid body on '" + object().name() + "': angular velocity is not finite; ignored");
        return;
    }
    angularVelocity_ = degreesPerSecond;
    if (b2Body* b = changeableBody()) b->SetAngularVelocity(glm::radians(degreesPerSecond));
}

Vec2 RigidBody::pointVelocity(Vec2 worldPoint) const {
    // A point that is not usable falls back to the velocity of the centre of mass.
    if (!anchor_.body || !usable(worldPoint)) return velocity();
    syncPose();
    // Adds the turning part to the linear velocity: at 2 radians per second, a point 3 units to
    // the right of the centre of mass gains (0, 6).
    const b2Vec2 v = anchor_.body->GetLinearVelocityFromWorldPoint(b2(worldPoint));
    return {v.x, v.y};
}

void RigidBody::addForce(Vec2 force) {
    if (refuse("force", force)) return;
    // The force acts over the next step, whereas an impulse changes the velocity at once. The true
    // wakes a sleeping body.
    if (b2Body* b = changeableBody()) b->ApplyForceToCenter(b2(force), true);
}

void RigidBody::addForceAtPosition(Vec2 force, Vec2 worldPoint) {
    if (refuse("force", force) || refuse("force position", worldPoint)) return;
    // The torque depends on the arm from the centre of mass to the point, so the pose must be
    // current first. If code moved the centre from x = 0 to x = 10, a force (0, 1) at (10, 0)
    // should give no torque, but the stale pose would give 10.
    syncPose();
    if (b2Body* b = changeableBody()) b->ApplyForce(b2(force), b2(worldPoint), true);
}

void RigidBody::addImpulse(Vec2 impulse) {
    if (refuse("impulse", impulse)) return;
    if (b2Body* b = changeableBody()) b->ApplyLinearImpulseToCenter(b2(impulse), true);
}

void RigidBody::addImpulseAtPosition(Vec2 impulse, Vec2 worldPoint) {
    if (refuse("impulse", impulse) || refuse("impulse position", worldPoint)) return;
    // As with forces, a stale pose would give a wrong arm and so a wrong spin.
    syncPose();
    if (b2Body* b = changeableBody()) b->ApplyLinearImpulse(b2(impulse), b2(worldPoint), true);
}

void RigidBody::addTorque(float torque) {
    if (!usableScalar(torque)) {
        Log::error("rigid body on '" + object().name() + "': torque is not finite; ignored");
        return;
    }
    if (b2Body* b = changeableBody()) b->ApplyTorque(torque, true);
}

Vec2 RigidBody::position() const {
    if (!anchor_.body) return {transform().position().x, transform().position().y};
    syncPose();
    const b2Vec2 p = anchor_.body->GetPosition();
    return {p.x, p.y};
}

float RigidBody::rotation() const {
    if (!anchor_.body) {
        Vec2 p;
        float angle;
        // Uses the world's own conversion, so the angle matches the one a body would take from
        // this transform.
        PhysicsWorld::poseOf(transform(), p, angle);
        return glm::degrees(angle);
    }
    syncPose();
    return glm::degrees(anchor_.body->GetAngle());
}

void RigidBody::setCollisionDetection(CollisionDetection mode) {
    if (mode != CollisionDetection::Auto && mode != CollisionDetection::Discrete && mode != CollisionDetection::Continuous) {
        Log::error("rigid body on '" + object().name() + "': unknown collision detection mode; ignored");
        return;
    }
    detection_ = mode;
    // Auto is not a bullet; for it wantsContinuous decides afresh from the current speed.
    if (b2Body* b = changeableBody()) b->SetBullet(mode == CollisionDetection::Continuous);
}

// Decides whether the body could move too far in a step of this length to be left to discrete
// contacts. Bodies that are asleep or not dynamic never qualify, whatever their mode.
bool RigidBody::wantsContinuous(float seconds) const {
    const b2Body* b = anchor_.body;
    if (!world_ || !b || b->GetType() != b2_dynamicBody || !b->IsAwake()) return false;
    if (detection_ == CollisionDetection::Continuous) return true;
    // Without a measured thickness there is nothing to compare the travel with.
    if (detection_ == CollisionDetection::Discrete || !(thinnest_ > 0.0f)) return false;
    // A shape whose centre stays in front of what it meets is pushed back out by the solver, so a
    // step cannot tunnel while no point moves further than the thinnest shape is deep (gravity's
    // pull during the step included). A quarter of that keeps impacts shallow as well: a body
    // that arrives deep inside a wall is thrown out of it by the position solver.
    const b2Vec2 v = b->GetLinearVelocity();
    // An upper bound on the speed of any point: linear speed, plus spin times the reach from the
    // centre, plus what gravity adds in the step. With speed 10, no spin, gravity 10 at scale 1
    // and 0.02 seconds it is 10.2, a travel of 0.204. A shape 1 unit thin allows 0.25 and is not
    // swept; one of 0.5 allows 0.125 and is.
    const float speed = v.Length() + std::fabs(b->GetAngularVelocity()) * reach_ +
                        std::fabs(b->GetGravityScale()) * world_->box2d().GetGravity().Length() * seconds;
    const float travel = speed * seconds;
    return travel > 0.25f * thinnest_;
}

bool RigidBody::isAwake() const { return anchor_.body && anchor_.body->IsAwake(); }

void RigidBody::wakeUp() {
    if (b2Body* b = changeableBody()) b->SetAwake(true);
}

void RigidBody::sleep() {
    // Box2D also clears the velocities and pending forces of a body put to sleep, so waking it
    // later does not resume its motion.
    if (b2Body* b = changeableBody()) b->SetAwake(false);
}

}  // namespace engine
