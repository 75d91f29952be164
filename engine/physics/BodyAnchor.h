#pragma once
// One Box2D body and the colliders whose fixtures it carries: either the body of a rigid-body
// component, or the static body the world makes for an object whose colliders have no rigid body
// at or above them.
#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

struct BodyAnchor {
    b2Body* body = nullptr;
    SceneObject* object = nullptr;  ///< the object whose world pose the body follows
    RigidBody* rigid = nullptr;     ///< nullptr for the world's own static body of an object
    std::uint32_t seenChange = 0;   ///< the object's Transform::changeCount() the body was placed at
    std::vector<Collider*> colliders;
    bool massDirty = true;
    bool pieceDirty = false;  ///< its moving outlines are shaped into parts again at this sync
    bool shaped = false;      ///< its parts are PieceShaper's cover: queries test the exact outlines
    float stillSeconds = 0;   ///< how long the awake body has stayed near stillFrom (sleepStillGroups)
    b2Vec2 stillFrom{0, 0};   ///< centre of mass and angle it has stayed near
    float stillAngle = 0;
    std::uint32_t visit = 0;  ///< PhysicsWorld::sleepStillGroups's walk mark
    bool awakeBeforeStep = false;  ///< awake when the step began (PhysicsWorld::fitMovingBodies)

    bool isStatic() const { return !body || body->GetType() == b2_staticBody; }
    /// Only dynamic bodies have their outlines shaped into parts; kinematic ones keep exact pieces.
    bool isDynamic() const { return body && body->GetType() == b2_dynamicBody; }
};

}  // namespace engine
