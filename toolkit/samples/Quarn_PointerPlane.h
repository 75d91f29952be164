#pragma once
// The world point under a screen position: the camera's ray through it, followed to where it
// crosses the plane z = 0 (origin − direction × origin.z / direction.z, with the guarded division,
// so a ray parallel to the plane gives its origin). The sample pointer tools place and cut there.
#include "engine/core/Math.h"

namespace engine {
class Camera;
}

class Quarn_PointerPlane {
public:
    Quarn_PointerPlane() = delete;

    /// The point of the plane z = 0 on camera's ray through a screen position (window coordinates,
    /// origin bottom-left).
    static engine::Vec3 WorldPoint(const engine::Camera& camera, const engine::Vec3& screenPosition);
    /// The same under the primary pointer with the main camera; false (point untouched) without one.
    static bool UnderPointer(engine::Vec3& point);

    /// A drag between two screen positions in world terms (the camera's screen-to-world conversion,
    /// z taken from the screen positions).
    struct Drag {
        engine::Vec3 start, end, delta;
        float length;  ///< |delta|
        float angle;   ///< atan2(delta.x, delta.y) in radians: measured from +Y towards +X
    };
    static Drag WorldDrag(const engine::Camera& camera, const engine::Vec3& startScreen, const engine::Vec3& endScreen);
};
