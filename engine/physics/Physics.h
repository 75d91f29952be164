#pragma once
// The physics layer's front: settings, stepping the running scene's world, and queries against
// it. Worlds are made per running scene on first use (PhysicsWorld).
#include <limits>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/physics/ColliderOutline.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RayHit.h"

namespace engine {

class Collider;
class PhysicsWorld;

class Physics {
public:
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    /// Makes the frame loop step the running scene's world at each fixed tick (idempotent).
    static void install();
    /// Steps the running scene's world by `seconds` (default the fixed 0.02 s tick) and delivers
    /// its contacts. Tests call this directly.
    static void step(float seconds = 0.02f);
    /// The running scene's world.
    static PhysicsWorld& world();
    /// Brings the running scene's world in line with moved transforms and edited colliders.
    static void sync();

    static PhysicsSettings& settings();
    /// 2D gravity in world units per second squared. Default (0, -9.81).
    static Vec2 gravity() { return settings().gravity; }
    /// Non-finite values are refused (logged).
    static void setGravity(Vec2 gravity);
    /// The general gravity setting read by game code. Default (0, -9.81, 0).
    static Vec3 generalGravity() { return settings().generalGravity; }
    static void setGeneralGravity(Vec3 gravity);

    /// Nearest collider along a ray from origin in direction (any length) up to distance, among
    /// the layers in mask. A ray starting inside a collider reports it at distance 0.
    static RayHit castRay(Vec2 origin, Vec2 direction, float distance = kUnlimited,
                          LayerMask mask = LayerMask::all());
    /// Every collider along the ray, nearest first.
    static std::vector<RayHit> castRayAll(Vec2 origin, Vec2 direction, float distance = kUnlimited,
                                          LayerMask mask = LayerMask::all());
    /// A collider whose area contains the point (the earliest created of several), or nullptr.
    static Collider* overlapPoint(Vec2 point, LayerMask mask = LayerMask::all());
    /// Every collider whose area contains the point, in creation order.
    static std::vector<Collider*> overlapPointAll(Vec2 point, LayerMask mask = LayerMask::all());

    /// World-space outlines of every collider in the mask, for the debug view; with `fixtures`,
    /// the Box2D shapes as built instead of the welded outlines.
    static std::vector<ColliderOutline> colliderOutlines(LayerMask mask = LayerMask::all(), bool fixtures = false);

    /// Destroys every world and restores default settings (call after Scene::resetAll()).
    static void reset();
};

}  // namespace engine
