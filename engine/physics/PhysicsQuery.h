#pragma once
// Ray casts, point queries and outline read-out against one physics world. Every query first
// syncs the world, so it sees the transforms as they are now. A collider passes the filter when
// its object's layer is in the mask and, for triggers, when the settings let queries hit them.
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/physics/ColliderOutline.h"
#include "engine/physics/RayHit.h"

namespace engine {

class Collider;
class PhysicsWorld;
struct BodyAnchor;

class PhysicsQuery {
public:
    /// Longest ray considered, in world units (an infinite distance is cut to this).
    static constexpr float kMaxRayLength = 200000.0f;

    /// Nearest hit along the ray; a ray starting inside a collider hits it at distance 0.
    /// A zero direction or distance only tests the origin. Non-finite input is logged, no hit.
    static RayHit castRay(PhysicsWorld& world, Vec2 origin, Vec2 direction, float distance, LayerMask mask);
    /// Every collider along the ray, nearest first, one hit per collider.
    static std::vector<RayHit> castRayAll(PhysicsWorld& world, Vec2 origin, Vec2 direction, float distance,
                                          LayerMask mask);
    /// A collider containing the point (the earliest created when several do), or nullptr.
    static Collider* overlapPoint(PhysicsWorld& world, Vec2 point, LayerMask mask);
    /// Every collider containing the point, in creation order.
    static std::vector<Collider*> overlapPointAll(PhysicsWorld& world, Vec2 point, LayerMask mask);
    /// World-space outlines of the colliders in the mask: their welded outlines, or with
    /// `fixtures` each Box2D shape as built (convex pieces, loops, segments).
    static std::vector<ColliderOutline> outlines(PhysicsWorld& world, LayerMask mask, bool fixtures);

private:
    static bool passes(const Collider* c, LayerMask mask);
    /// Hits of the segment p1 -> p2 (world) on the exact outlines of a body whose parts only cover
    /// them (BodyAnchor::shaped): the nearest per collider, appended to `out` with their fraction.
    static void exactHits(const BodyAnchor& a, Vec2 p1, Vec2 p2, LayerMask mask, std::vector<RayHit>& out);
};

}  // namespace engine
