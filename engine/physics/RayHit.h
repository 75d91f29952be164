#pragma once
// The result of a ray cast.
#include "engine/core/Math.h"

namespace engine {

class Collider;
class RigidBody;

struct RayHit {
    Collider* collider = nullptr;  ///< the collider hit; nullptr when the ray hit nothing
    RigidBody* body = nullptr;     ///< the body that collider is attached to; nullptr when static
    Vec2 point{0.0f, 0.0f};        ///< world point of the hit (the origin for a ray starting inside)
    Vec2 normal{0.0f, 0.0f};       ///< surface normal at the hit; minus the direction when starting inside
    float distance = 0.0f;         ///< world units from the origin; 0 when the ray starts inside
    float fraction = 0.0f;         ///< distance divided by the ray's length
    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
