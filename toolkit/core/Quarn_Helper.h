#pragma once
// Static helpers shared by the whole toolkit. Matrices act on column vectors (M·p), a product A·B
// applies B first, and a translation sits in m03, m13, m23 (glm's m[3][0..2]). Divisions that may
// meet a zero divisor go through Divide and Reciprocal, which give 0 instead of infinity or NaN.
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

class Quarn_Helper {
public:
    Quarn_Helper() = delete;

    /// Largest vertex count the toolkit puts into one mesh. Default 65000.
    static inline std::int32_t MeshVertexLimit = 65000;
    /// Menu path prefix under which the toolkit's components are listed in the editor.
    static constexpr const char* ComponentMenuPrefix = "Quarnworks/Quarn ";

    // ---- Arithmetic and geometry -----------------------------------------------------------

    /// a / b, or 0 when b is exactly 0.
    static float Divide(float a, float b);
    /// (Divide(xA, xB), Divide(yA, yB)).
    static engine::Vec2 Divide(float xA, float yA, float xB, float yB);
    /// True when v is exactly 0.
    static bool Zero(float v);

    /// 1 / v, or 0 when v is exactly 0.
    static float Reciprocal(float v);
    /// Component-wise Reciprocal.
    static engine::Vec2 Reciprocal(const engine::Vec2& v);
    /// (Reciprocal(x), Reciprocal(y)).
    static engine::Vec2 Reciprocal(float x, float y);
    /// Component-wise Reciprocal.
    static engine::Vec3 Reciprocal(const engine::Vec3& v);
    /// (Reciprocal(x), Reciprocal(y), Reciprocal(z)).
    static engine::Vec3 Reciprocal(float x, float y, float z);

    /// atan2(xy.x, xy.y) in radians: the angle from +Y towards +X.
    static float Atan2(const engine::Vec2& xy);
    /// (v.x, v.y).
    static engine::Vec2 VectorXY(const engine::Vec3& v);

    /// Rotation q as a 4x4 matrix, no translation, unit scale.
    static engine::Mat4 RotationMatrix(const engine::Quat& q);
    /// Identity with m03 = x, m13 = y, m23 = z.
    static engine::Mat4 TranslationMatrix(float x, float y, float z);
    /// Identity with the translation v.
    static engine::Mat4 TranslationMatrix(const engine::Vec3& v);
    /// Identity with m00 = x, m11 = y, m22 = z.
    static engine::Mat4 ScalingMatrix(float x, float y, float z);
    /// Identity with the diagonal scale v.
    static engine::Mat4 ScalingMatrix(const engine::Vec3& v);
    /// Identity with the uniform scale s.
    static engine::Mat4 ScalingMatrix(float s);

    /// 1 − 2.7182817^−(dampening × elapsed) in single precision: the fraction of the remaining
    /// distance covered in `elapsed` seconds. 0 for no dampening, towards 1 for strong dampening.
    static float DampenFactor(float dampening, float elapsed);
    /// current moved towards target by maxDelta, never past target.
    static float MoveTowards(float current, float target, float maxDelta);
    /// current moved towards target by |target − current| × DampenFactor + elapsed × minStep.
    static float Dampen(float current, float target, float dampening, float elapsed, float minStep);
    /// Spherical interpolation from current to target by at most maxDelta degrees, never past target.
    static engine::Quat MoveTowards(const engine::Quat& current, const engine::Quat& target, float maxDelta);
    /// Rotation MoveTowards by DampenFactor × angle(current, target) + elapsed × minStep degrees.
    static engine::Quat Dampen(const engine::Quat& current, const engine::Quat& target, float dampening,
                               float elapsed, float minStep);
    /// current moved along the line to target by DampenFactor × distance + elapsed × minStep,
    /// never past target.
    static engine::Vec3 Dampen3(const engine::Vec3& current, const engine::Vec3& target, float dampening,
                                float elapsed, float minStep);

    /// Point of segment a–b closest to p (a when a = b).
    static engine::Vec3 ClosestPointToLineSegment(const engine::Vec3& a, const engine::Vec3& b,
                                                  const engine::Vec3& p);
    /// Point of triangle a, b, c closest to p: an edge point when p lies beyond an edge seen in the
    /// triangle's plane, else p projected onto the plane. Exact for triangles without obtuse angles.
    static engine::Vec3 ClosestPointToTriangle(const engine::Vec3& a, const engine::Vec3& b,
                                               const engine::Vec3& c, const engine::Vec3& p);
    /// Barycentric weights (u, v, w) of p for triangle a, b, c; (1, 0, 0) for a degenerate triangle.
    static engine::Vec3 GetBarycentric(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& c,
                                       const engine::Vec2& p);
    /// True when p is left of the line a→b, or on it.
    static bool PointLeftOfLine(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& p);
    /// True when p is right of the line a→b, or on it.
    static bool PointRightOfLine(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& p);

    // ---- Generic containers ----------------------------------------------------------------

    /// Grows list (absent → nothing) to size with newT(current count), or with empty values when
    /// newT is absent; shrinks it from the back, calling removeT on each removed element first.
    template <class T>
    static void ResizeArrayTo(std::vector<T>* list, int size,
                              const std::type_identity_t<std::function<T(int)>>& newT = {},
                              const std::type_identity_t<std::function<void(T&)>>& removeT = {}) {
        if (list == nullptr) return;
        while (static_cast<int>(list->size()) < size) {
            const int count = static_cast<int>(list->size());
            list->push_back(newT ? newT(count) : T{});
        }
        while (static_cast<int>(list->size()) > size) {
            if (removeT) removeT(list->back());
            list->pop_back();
        }
    }

    /// Exchanges a and b.
    template <class T>
    static void Swap(T& a, T& b) {
        using std::swap;
        swap(a, b);
    }

    // ---- Images, scene objects, components and messages ------------------------------------
    // Alpha extraction from images, creation, cloning and parenting of scene objects, component
    // look-ups and message sending join the class here.
};
