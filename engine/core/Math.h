#pragma once
// Math types shared by every layer: glm vectors, quaternions and 4x4 matrices. Matrices act on
// column vectors (p' = M * p); A * B applies B first. Rotation angles handed to helpers are degrees
// about Z unless a name says otherwise.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// Rotation by `degrees` about +Z (counter-clockwise seen from the camera).
inline Quat rotationZ(float degrees) { return glm::angleAxis(glm::radians(degrees), Vec3(0, 0, 1)); }
/// Rotation from Euler angles in degrees, applied Z, then X, then Y (the usual order for 2D scenes).
Quat rotationEuler(const Vec3& degrees);
/// Euler angles in degrees (each in [0, 360)) of a rotation, matching rotationEuler.
Vec3 eulerDegrees(const Quat& q);

}  // namespace engine
