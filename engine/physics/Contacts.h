#pragma once
// What a component receives when one of its object's colliders starts touching another collider.
// Contacts are collected during the physics step and handed out after it; the pointers are valid
// for the duration of the call (objects destroyed meanwhile are skipped before delivery).
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class RigidBody;

/// A trigger collider and another collider started overlapping.
struct TriggerContact {
    Collider* collider = nullptr;  ///< the collider of the receiving object (or of its body's subtree)
    Collider* other = nullptr;     ///< the collider it overlaps
};

/// Two solid colliders started touching.
struct CollisionContact {
    Collider* collider = nullptr;     ///< the collider of the receiving object (or of its body's subtree)
    Collider* other = nullptr;        ///< the collider it touches
    RigidBody* body = nullptr;        ///< the body `collider` is attached to; nullptr when static
    RigidBody* otherBody = nullptr;   ///< the body `other` is attached to; nullptr when static
    /// Velocity of the other body minus that of this one at first touch, world units per second.
    Vec2 relativeVelocity{0.0f, 0.0f};
    /// Unit surface normal pointing from the other collider towards this one.
    Vec2 normal{0.0f, 0.0f};
    /// Contact points in world units (one or two).
    std::vector<Vec2> points;
};

}  // namespace engine
