#pragma once
// Settings shared by every physics world of the process.
#include "engine/core/Math.h"

namespace engine {

struct PhysicsSettings {
    /// Acceleration of dynamic bodies in world units per second squared (gravity scale 1).
    Vec2 gravity{0.0f, -9.81f};
    /// The general (three-axis) gravity setting that game code reads; the 2D world does not use it.
    Vec3 generalGravity{0.0f, -9.81f, 0.0f};
    /// Ray casts and point queries report trigger colliders too.
    bool queriesHitTriggers = true;
    /// Solver iterations per step.
    int velocityIterations = 8;
    int positionIterations = 3;
    /// A step in which no body can move (none awake, nothing changed since the last step) leaves
    /// Box2D alone: it would only walk every body and contact to change nothing.
    bool skipRestingSteps = true;
    /// How many of Box2D's lowest broad-phase proxy ids are held for fixtures of moving bodies
    /// (0 to 4096), read when the world makes its first collider fixture. A pair search walks the
    /// contact list of the pair's body with the larger id, so pieces made after the terrain must
    /// not take the larger ids; each held id costs a placeholder fixture.
    int reservedProxyIds = 512;
    /// The debug view draws every collider's outline (read by the rendering layer).
    bool drawColliders = false;
};

}  // namespace engine
