/*
 * Forwards stepping, syncing and queries to the physics world of whichever scene is active at the
 * time of the call. The only state held here is one settings object for the whole process, which
 * the setters change after checking their input. Once installed, a frame loop hook drives the
 * stepping, while queries can be made at any point between steps because PhysicsQuery syncs the
 * world before reading it.
 */
#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

PhysicsSettings& Physics::settings() {
    static PhysicsSettings s;
    return s;
}

void Physics::install() {
    FrameLoop::hooks().physicsStep = [](float seconds) { Physics::step(seconds); };
}

// Looked up afresh on each call, so a change of active scene redirects the next step or query.
PhysicsWorld& Physics::world() { return PhysicsWorld::of(Scene::active()); }

void Physics::step(float seconds) { world().step(seconds); }

void Physics::sync() { world().sync(); }

void Physics::setGravity(Vec2 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
        Log::error("physics: gravity that is not finite; ignored");
        return;
    }
    settings().gravity = gravity;
}

void Physics::setGeneralGravity(Vec3 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) {
        Log::error("physics: general gravity that is not finite; ignored");
        return;
    }
    settings().generalGravity = gravity;
}

RayHit Physics::castRay(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    return PhysicsQuery::castRay(world(), origin, direction, distance, mask);
}

std::vector<RayHit> Physics::castRayAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    return PhysicsQuery::castRayAll(world(), origin, direction, distance, mask);
}

Collider* Physics::overlapPoint(Vec2 point, LayerMask mask) { return PhysicsQuery::overlapPoint(world(), point, mask); }

std::vector<Collider*> Physics::overlapPointAll(Vec2 point, LayerMask mask) {
    return PhysicsQuery::overlapPointAll(world(), point, mask);
}

std::vector<ColliderOutline> Physics::colliderOutlines(LayerMask mask, bool fixtures) {
    return PhysicsQuery::outlines(world(), mask, fixtures);
}

void Physics::reset() {
    PhysicsWorld::destroyAll();
    // Assigned into the same static object, so references handed out by settings() stay valid and
    // read the defaults.
    settings() = PhysicsSettings{};
}

}  // namespace engine
