#pragma once
// A 2D affine map p' = x·p.x + y·p.y + t (columns x and y, translation t). Maps collider-local
// points into the frame of the body a collider is attached to.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

struct Affine2 {
    Vec2 x{1.0f, 0.0f};
    Vec2 y{0.0f, 1.0f};
    Vec2 t{0.0f, 0.0f};

    Vec2 apply(Vec2 p) const { return x * p.x + y * p.y + t; }
    float determinant() const { return x.x * y.y - y.x * x.y; }
    /// The larger of the two axis scales (radius scale of circles).
    float maxScale() const { return std::max(glm::length(x), glm::length(y)); }

    /// This map applied after b.
    Affine2 operator*(const Affine2& b) const {
        Affine2 r;
        r.x = x * b.x.x + y * b.x.y;
        r.y = x * b.y.x + y * b.y.y;
        r.t = apply(b.t);
        return r;
    }
    /// True when every entry differs by at most tolerance × (1 + magnitude).
    bool near(const Affine2& o, float tolerance = 1e-5f) const {
        auto close = [tolerance](float a, float b) { return std::fabs(a - b) <= tolerance * (1.0f + std::fabs(a)); };
        return close(x.x, o.x.x) && close(x.y, o.x.y) && close(y.x, o.y.x) && close(y.y, o.y.y) &&
               close(t.x, o.t.x) && close(t.y, o.t.y);
    }

    /// The X/Y part of a world matrix (Z is dropped).
    static Affine2 fromMatrix(const Mat4& m) {
        Affine2 a;
        a.x = {m[0][0], m[0][1]};
        a.y = {m[1][0], m[1][1]};
        a.t = {m[3][0], m[3][1]};
        return a;
    }
    /// Rotation by `radians` counter-clockwise, then translation.
    static Affine2 rotation(float radians, Vec2 translation = {0.0f, 0.0f}) {
        const float c = std::cos(radians), s = std::sin(radians);
        Affine2 a;
        a.x = {c, s};
        a.y = {-s, c};
        a.t = translation;
        return a;
    }
};

}  // namespace engine
