#include "toolkit/samples/Quarn_PointerPlane.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "toolkit/core/Quarn_Helper.h"

engine::Vec3 Quarn_PointerPlane::WorldPoint(const engine::Camera& camera, const engine::Vec3& screenPosition) {
    const engine::CameraRay ray = camera.screenPointToRay(screenPosition);
    return ray.origin - ray.direction * Quarn_Helper::Divide(ray.origin.z, ray.direction.z);
}

bool Quarn_PointerPlane::UnderPointer(engine::Vec3& point) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    point = WorldPoint(*camera, engine::Input::pointerPosition3());
    return true;
}
