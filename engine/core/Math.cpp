/*
 * Converts between Euler angles in degrees and quaternions, with both directions sharing one
 * rotation order.
 */
#include "engine/core/Math.h"

#include <cmath>

namespace engine {

Quat rotationEuler(const Vec3& d) {
    const Quat qx = glm::angleAxis(glm::radians(d.x), Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(glm::radians(d.y), Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(glm::radians(d.z), Vec3(0, 0, 1));
    // The rightmost factor acts first: Z, then X, then Y.
    return qy * qx * qz;
}

Vec3 eulerDegrees(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    // Inverse of qy * qx * qz.
    const float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    float x, y, z;
    // Near x = ±90 degrees, y and z turn about the same axis, so z is fixed at 0 and y takes both:
    // (90, 30, 10) reads back as about (90, 20, 0).
    if (std::fabs(sinX) > 0.9999f) {
        x = std::copysign(glm::half_pi<float>(), sinX);
        y = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        z = 0.0f;
    } else {
        x = std::asin(sinX);
        y = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        z = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    auto wrap = [](float r) {
        float deg = glm::degrees(r);
        deg = std::fmod(deg, 360.0f);
        // fmod keeps the sign, so -30 becomes 330 here.
        if (deg < 0) deg += 360.0f;
        return deg;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

}  // namespace engine
