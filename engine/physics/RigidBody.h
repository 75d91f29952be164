#pragma once
// A rigid body: makes its object (and the colliders at or below it, up to the next rigid body)
// move under the physics world. Dynamic bodies are written back to their object's transform after
// every step; a transform changed by code moves the body before the next step or query.
#include "engine/core/Component.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/BodyAnchor.h"

namespace engine {

class PhysicsWorld;

enum class BodyType {
    Dynamic = 0,    ///< moved by forces, gravity and contacts
    Kinematic = 1,  ///< moved by its velocity only; pushes dynamic bodies
    Static = 2,     ///< does not move by itself
};

/// How a dynamic body's contacts are found. Continuous detection sweeps the body through the step
/// and stops it at its first touch of a static or kinematic shape, so that it cannot pass through
/// thin walls; discrete detection only looks at where the step ends.
enum class CollisionDetection {
    Auto = 0,        ///< continuous for a step in which some point of it moves further than a quarter of its thinnest shape's depth
    Discrete = 1,    ///< never continuous
    Continuous = 2,  ///< continuous whenever awake, also against other moving bodies (Box2D's bullets)
};

class RigidBody final : public Component {
public:
    RigidBody() { refuseContacts(); }
    ~RigidBody() override;

    BodyType bodyType() const { return type_; }
    /// Switchable at any time; a body made dynamic wakes up and falls.
    void setBodyType(BodyType type);
    bool isKinematic() const { return type_ == BodyType::Kinematic; }
    /// True: kinematic; false: dynamic.
    void setKinematic(bool kinematic) { setBodyType(kinematic ? BodyType::Kinematic : BodyType::Dynamic); }

    /// Mass in kilograms: the set value, or, with useAutoMass(), the area of the colliders at
    /// density 1. Default 1.
    float mass() const;
    /// Sets the mass (turns useAutoMass off). Values that are not positive and finite are refused.
    void setMass(float mass);
    bool useAutoMass() const { return useAutoMass_; }
    void setUseAutoMass(bool on);
    /// Rotational inertia about the centre of mass (from the shapes, scaled to the mass).
    float inertia() const;
    /// World position of the centre of mass.
    Vec2 worldCenterOfMass() const;

    /// Multiplies the world's gravity for this body. Default 1.
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    /// Velocity damping per second, 0 or more. Defaults 0 (linear) and 0.05 (angular).
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    /// Keeps the body from rotating. Default false.
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);

    /// Linear velocity in world units per second.
    Vec2 velocity() const;
    void setVelocity(Vec2 velocity);
    /// Angular velocity in degrees per second, counter-clockwise positive.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    /// Velocity of the body's material at a world point.
    Vec2 pointVelocity(Vec2 worldPoint) const;

    /// A force (newtons) through the centre of mass, applied during the next step.
    void addForce(Vec2 force);
    /// A force applied at a world point (also turns the body).
    void addForceAtPosition(Vec2 force, Vec2 worldPoint);
    /// An instant change of momentum (velocity changes by impulse / mass).
    void addImpulse(Vec2 impulse);
    void addImpulseAtPosition(Vec2 impulse, Vec2 worldPoint);
    /// Torque in newton-metres, counter-clockwise positive.
    void addTorque(float torque);

    /// The body's world position and rotation (degrees) as the world currently holds them.
    Vec2 position() const;
    float rotation() const;
    bool isAwake() const;
    void wakeUp();
    void sleep();

    /// Default Auto: small fast things (projectiles, bombs) are swept, large or slow ones are not.
    CollisionDetection collisionDetection() const { return detection_; }
    void setCollisionDetection(CollisionDetection mode);
    /// True when this body is swept through the coming step of `seconds`: dynamic and awake, and
    /// Continuous, or Auto and some point of it moving further than a quarter of its thinnest
    /// solid shape's depth (centre to nearest side).
    bool wantsContinuous(float seconds) const;

    /// Registered with a running scene's physics world (enabled and active).
    bool inWorld() const { return world_ != nullptr; }

    /// Saved fields: BodyType, Mass, UseAutoMass, GravityScale, LinearDrag, AngularDrag,
    /// FreezeRotation, CollisionDetection.
    static void describe(TypeBuilder<RigidBody>& t);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsWorld;

    b2Body* body() const { return anchor_.body; }
    /// Body present and the world not inside a step (Box2D refuses changes then).
    b2Body* changeableBody() const;
    /// Moves the body to its object first when code moved the object since the last sync.
    void syncPose() const;
    static bool usable(Vec2 v);
    bool refuse(const char* what, Vec2 v) const;

    // Saved fields.
    BodyType type_ = BodyType::Dynamic;
    float mass_ = 1.0f;
    bool useAutoMass_ = false;
    float gravityScale_ = 1.0f;
    float linearDrag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    CollisionDetection detection_ = CollisionDetection::Auto;

    // Working state.
    PhysicsWorld* world_ = nullptr;
    BodyAnchor anchor_;
    Vec2 velocity_{0.0f, 0.0f};  // kept while out of the world
    float angularVelocity_ = 0.0f;
    float shapeMass_ = 0.0f;     // area of the shapes at density 1, from the last mass update
    float inertia_ = 0.0f;
    float thinnest_ = 0.0f;      // least centre-to-side distance over its solid shapes (0: none)
    float reach_ = 0.0f;         // farthest shape point from the centre of mass
};

}  // namespace engine
