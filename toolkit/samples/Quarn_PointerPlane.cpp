/*
 * Converts screen positions to world positions in two ways: single points are followed along the
 * camera ray to z = 0, while drags use the camera's direct conversion.
 */
#include "toolkit/samples/Quarn_PointerPlane.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "toolkit/core/Quarn_Helper.h"

engine::Vec3 Quarn_PointerPlane::WorldPoint(const engine::Camera& camera, const engine::Vec3& screenPosition) {
    const engine::CameraRay ray = camera.screenPointToRay(screenPosition);
    // From origin (0, 0, -10) along (0.6, 0, 0.8) the quotient is -12.5, which gives the point
    // (7.5, 0, 0).
    return ray.origin - ray.direction * Quarn_Helper::Divide(ray.origin.z, ray.direction.z);
}

bool Quarn_PointerPlane::UnderPointer(engine::Vec3& point) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    point = WorldPoint(*camera, engine::Input::pointerPosition3());
    return true;
}

Quarn_PointerPlane::Drag Quarn_PointerPlane::WorldDrag(const engine::Camera& camera, const engine::Vec3& startScreen,
                                                       const engine::Vec3& endScreen) {
    Drag d;
    d.start = camera.screenToWorld(startScreen);
    d.end = camera.screenToWorld(endScreen);
    d.delta = d.end - d.start;
    d.length = glm::length(d.delta);
    // Passing x first measures from +Y: (0, 1) gives 0 and (1, 0) gives a quarter turn.
    d.angle = std::atan2(d.delta.x, d.delta.y);
    return d;
}
