#include "toolkit/core/Quarn_Helper.h"

#include <algorithm>
#include <cmath>

using engine::Mat4;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {

// Angle in degrees between two unit rotations (0 to 180). Taken from the relative rotation with
// atan2 rather than from acos of the dot product, which loses small angles in single precision.
float AngleDegrees(const Quat& a, const Quat& b) {
    const Quat relative = glm::conjugate(a) * b;
    const float sine = glm::length(Vec3(relative.x, relative.y, relative.z));
    return glm::degrees(2.0f * std::atan2(sine, std::fabs(relative.w)));
}

// The triangle's own plane as seen through the inverse of the rotation that looks along `forward`
// with +Y as up: the rotation maps +Z to forward, +Y to the up direction closest to +Y, +X to
// right. Only the first two rows of the inverse are needed to flatten a point.
struct PlaneView {
    Vec3 right{1, 0, 0};
    Vec3 up{0, 1, 0};

    explicit PlaneView(const Vec3& forward) {
        const float length = glm::length(forward);
        // A zero forward has no look rotation: the view stays the identity.
        if (length <= 0.0f) return;
        const Vec3 f = forward / length;
        Vec3 r = glm::cross(Vec3(0, 1, 0), f);
        const float rLength = glm::length(r);
        if (rLength < 1e-6f) {
            // Looking straight along ±Y, +Y cannot be the up direction; +X stays the right
            // direction and up becomes f × X (−Z when looking along +Y, +Z along −Y).
            r = Vec3(1, 0, 0);
        } else {
            r /= rLength;
        }
        right = r;
        up = glm::cross(f, r);
    }

    Vec2 Flatten(const Vec3& p) const { return {glm::dot(right, p), glm::dot(up, p)}; }
};

}  // namespace

float Quarn_Helper::Divide(float a, float b) { return b == 0.0f ? 0.0f : a / b; }

Vec2 Quarn_Helper::Divide(float xA, float yA, float xB, float yB) { return {Divide(xA, xB), Divide(yA, yB)}; }

bool Quarn_Helper::Zero(float v) { return v == 0.0f; }

float Quarn_Helper::Reciprocal(float v) { return v == 0.0f ? 0.0f : 1.0f / v; }

Vec2 Quarn_Helper::Reciprocal(const Vec2& v) { return {Reciprocal(v.x), Reciprocal(v.y)}; }

Vec2 Quarn_Helper::Reciprocal(float x, float y) { return {Reciprocal(x), Reciprocal(y)}; }

Vec3 Quarn_Helper::Reciprocal(const Vec3& v) { return {Reciprocal(v.x), Reciprocal(v.y), Reciprocal(v.z)}; }

Vec3 Quarn_Helper::Reciprocal(float x, float y, float z) { return {Reciprocal(x), Reciprocal(y), Reciprocal(z)}; }

float Quarn_Helper::Atan2(const Vec2& xy) { return std::atan2(xy.x, xy.y); }

Vec2 Quarn_Helper::VectorXY(const Vec3& v) { return {v.x, v.y}; }

Mat4 Quarn_Helper::RotationMatrix(const Quat& q) { return glm::mat4_cast(q); }

Mat4 Quarn_Helper::TranslationMatrix(float x, float y, float z) {
    Mat4 m(1.0f);
    m[3][0] = x;
    m[3][1] = y;
    m[3][2] = z;
    return m;
}

Mat4 Quarn_Helper::TranslationMatrix(const Vec3& v) { return TranslationMatrix(v.x, v.y, v.z); }

Mat4 Quarn_Helper::ScalingMatrix(float x, float y, float z) {
    Mat4 m(1.0f);
    m[0][0] = x;
    m[1][1] = y;
    m[2][2] = z;
    return m;
}

Mat4 Quarn_Helper::ScalingMatrix(const Vec3& v) { return ScalingMatrix(v.x, v.y, v.z); }

Mat4 Quarn_Helper::ScalingMatrix(float s) { return ScalingMatrix(s, s, s); }

float Quarn_Helper::DampenFactor(float dampening, float elapsed) {
    return 1.0f - std::pow(2.7182817f, -(dampening * elapsed));
}

float Quarn_Helper::MoveTowards(float current, float target, float maxDelta) {
    if (current < target) return std::min(target, current + maxDelta);
    return std::max(target, current - maxDelta);
}

float Quarn_Helper::Dampen(float current, float target, float dampening, float elapsed, float minStep) {
    const float maxDelta = std::fabs(target - current) * DampenFactor(dampening, elapsed) + elapsed * minStep;
    return MoveTowards(current, target, maxDelta);
}

Quat Quarn_Helper::MoveTowards(const Quat& current, const Quat& target, float maxDelta) {
    const float t = std::clamp(Divide(maxDelta, AngleDegrees(current, target)), 0.0f, 1.0f);
    // The ends are returned as given so that reaching the target is exact.
    if (t <= 0.0f) return current;
    if (t >= 1.0f) return target;
    return glm::slerp(current, target, t);
}

Quat Quarn_Helper::Dampen(const Quat& current, const Quat& target, float dampening, float elapsed,
                          float minStep) {
    const float maxDelta = DampenFactor(dampening, elapsed) * AngleDegrees(current, target) + elapsed * minStep;
    return MoveTowards(current, target, maxDelta);
}

Vec3 Quarn_Helper::Dampen3(const Vec3& current, const Vec3& target, float dampening, float elapsed,
                           float minStep) {
    const Vec3 delta = target - current;
    const float distance = glm::length(delta);
    const float maxDelta = DampenFactor(dampening, elapsed) * distance + elapsed * minStep;
    if (distance == 0.0f || distance <= maxDelta) return target;
    return current + delta / distance * maxDelta;
}

Vec3 Quarn_Helper::ClosestPointToLineSegment(const Vec3& a, const Vec3& b, const Vec3& p) {
    const Vec3 ab = b - a;
    const float length = glm::length(ab);
    const Vec3 d = ab * Reciprocal(length);
    return a + d * std::clamp(glm::dot(p - a, d), 0.0f, length);
}

Vec3 Quarn_Helper::ClosestPointToTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& p) {
    const PlaneView view(-glm::cross(a - b, a - c));
    const Vec2 fa = view.Flatten(a);
    const Vec2 fb = view.Flatten(b);
    const Vec2 fc = view.Flatten(c);
    const Vec2 fp = view.Flatten(p);
    // Seen along the normal, the triangle winds clockwise: left of an edge is outside it.
    if (PointLeftOfLine(fa, fb, fp)) return ClosestPointToLineSegment(a, b, p);
    if (PointLeftOfLine(fb, fc, fp)) return ClosestPointToLineSegment(b, c, p);
    if (PointLeftOfLine(fc, fa, fp)) return ClosestPointToLineSegment(c, a, p);
    const Vec3 uvw = GetBarycentric(fa, fb, fc, fp);
    return a * uvw.x + b * uvw.y + c * uvw.z;
}

Vec3 Quarn_Helper::GetBarycentric(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& p) {
    const Vec2 ab = b - a;
    const Vec2 ac = c - a;
    const Vec2 ap = p - a;
    const float abab = glm::dot(ab, ab);
    const float abac = glm::dot(ab, ac);
    const float acac = glm::dot(ac, ac);
    const float apab = glm::dot(ap, ab);
    const float apac = glm::dot(ap, ac);
    const float r = Reciprocal(abab * acac - abac * abac);
    const float v = (acac * apab - abac * apac) * r;
    const float w = (abab * apac - abac * apab) * r;
    return {1.0f - v - w, v, w};
}

bool Quarn_Helper::PointLeftOfLine(const Vec2& a, const Vec2& b, const Vec2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) >= 0.0f;
}

bool Quarn_Helper::PointRightOfLine(const Vec2& a, const Vec2& b, const Vec2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) <= 0.0f;
}
