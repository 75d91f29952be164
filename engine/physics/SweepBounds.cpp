#include "engine/physics/SweepBounds.h"

#include <algorithm>
#include <cmath>

namespace engine::sweep {

float bendPerReach(float turn) {
    const float half = 0.5f * std::fabs(turn);
    return (1.0f - std::cos(half)) + (half - std::sin(half));
}

// Box2D's time of impact takes a target distance between the cores, and a tolerance around it.
float touchDistance(const b2Shape& a, const b2Shape& b) {
    const float target = std::max(b2_linearSlop, a.m_radius + b.m_radius - 3.0f * b2_linearSlop);
    return target + 0.25f * b2_linearSlop + 0.1f * b2_linearSlop;  // its tolerance, and some room for rounding
}

// The earliest time in [0, 1] at which a box moving from `from` to `to` (each side at a steady
// pace, every side `grow` further out) meets `other`; more than 1 if it never does.
float earliestMeeting(const b2AABB& from, const b2AABB& to, float grow, const b2AABB& other) {
    float first = 0.0f, last = 1.0f;
    // Where f(t) = f0 + t (f1 - f0) stays at or below zero.
    auto keepBelow = [&](float f0, float f1) {
        if (f0 <= 0.0f && f1 <= 0.0f) return;
        if (f0 > 0.0f && f1 > 0.0f) {
            first = 2.0f;
            return;
        }
        const float t = f0 / (f0 - f1);
        if (f0 > 0.0f)
            first = std::max(first, t);
        else
            last = std::min(last, t);
    };
    keepBelow(from.lowerBound.x - grow - other.upperBound.x, to.lowerBound.x - grow - other.upperBound.x);
    keepBelow(other.lowerBound.x - from.upperBound.x - grow, other.lowerBound.x - to.upperBound.x - grow);
    keepBelow(from.lowerBound.y - grow - other.upperBound.y, to.lowerBound.y - grow - other.upperBound.y);
    keepBelow(other.lowerBound.y - from.upperBound.y - grow, other.lowerBound.y - to.upperBound.y - grow);
    return first <= last ? first : 2.0f;
}

// The ends of an edge or of a chain's child edge, in world coordinates; false for other shapes.
bool worldEdge(const b2Shape& shape, int child, const b2Transform& xf, b2Vec2& v1, b2Vec2& v2) {
    b2EdgeShape edge;
    if (shape.GetType() == b2Shape::e_chain)
        static_cast<const b2ChainShape&>(shape).GetChildEdge(&edge, child);
    else if (shape.GetType() == b2Shape::e_edge)
        edge = static_cast<const b2EdgeShape&>(shape);
    else
        return false;
    v1 = b2Mul(xf, edge.m_vertex1);
    v2 = b2Mul(xf, edge.m_vertex2);
    return true;
}

EndPoints EndPoints::of(const b2Shape& shape, const b2Transform& start, const b2Transform& end) {
    EndPoints points;
    auto add = [&](b2Vec2 local) {
        points.start[points.count] = b2Mul(start, local);
        points.end[points.count] = b2Mul(end, local);
        ++points.count;
    };
    if (shape.GetType() == b2Shape::e_polygon) {
        const auto& polygon = static_cast<const b2PolygonShape&>(shape);
        for (int i = 0; i < polygon.m_count; ++i) add(polygon.m_vertices[i]);
    } else if (shape.GetType() == b2Shape::e_circle) {
        add(static_cast<const b2CircleShape&>(shape).m_p);
    }
    return points;
}

// Seen from the body, a world point q is at R(-a(t)) (q - c(t)) plus the local centre, where the
// centre c(t) moves at a steady pace and the angle a(t) turns at one. That leaves the straight
// line between its ends by at most 2 t (1 - t) |turn| d <= |turn| d / 2, d being the greatest of
// |q - c| at both ends.
EdgeFromBody EdgeFromBody::of(b2Vec2 v1, b2Vec2 v2, const b2Sweep& sweep, const b2Transform& start, const b2Transform& end,
                              float turn) {
    EdgeFromBody e;
    e.v1 = v1;
    e.v2 = v2;
    e.p0 = b2MulT(start, v1);
    e.q0 = b2MulT(start, v2);
    e.p1 = b2MulT(end, v1);
    e.q1 = b2MulT(end, v2);
    if (turn != 0.0f) {
        const float far = std::sqrt(std::max(std::max((v1 - sweep.c0).LengthSquared(), (v1 - sweep.c).LengthSquared()),
                                             std::max((v2 - sweep.c0).LengthSquared(), (v2 - sweep.c).LengthSquared())));
        e.drift = 0.5f * std::fabs(turn) * far;
    }
    e.drift += b2_linearSlop;  // room for rounding
    return e;
}

// The shape's distance from the line is that of its nearest point (its farthest, behind the
// line), and each point's distance changes at a steady pace, give or take `bend`: the shape is
// no nearer at any time than the straight line between those distances at both ends puts it.
float earliestAtEdgeLine(const EndPoints& points, float bend, b2Vec2 v1, b2Vec2 v2, float reach) {
    if (points.count == 0) return 0.0f;
    b2Vec2 n(v2.y - v1.y, v1.x - v2.x);
    if (n.Normalize() < b2_epsilon) return 0.0f;
    const float line = b2Dot(n, v1);
    float lo0 = b2_maxFloat, hi0 = -b2_maxFloat, lo1 = b2_maxFloat, hi1 = -b2_maxFloat;
    for (int i = 0; i < points.count; ++i) {
        const float d0 = b2Dot(n, points.start[i]) - line, d1 = b2Dot(n, points.end[i]) - line;
        lo0 = std::min(lo0, d0), hi0 = std::max(hi0, d0);
        lo1 = std::min(lo1, d1), hi1 = std::max(hi1, d1);
    }
    const float margin = bend + reach;
    const bool inFront = lo0 - margin > 0.0f;
    const float gap0 = inFront ? lo0 - margin : -hi0 - margin;
    if (gap0 <= 0.0f) return 0.0f;
    const float gap1 = inFront ? lo1 - margin : -hi1 - margin;
    return gap1 > 0.0f ? 2.0f : gap0 / (gap0 - gap1);
}

// A side keeps the edge off while both ends of the edge lie beyond it by more than `reach`; the
// same straight-line argument as for the edge's line, in the body's frame.
float earliestBySides(const b2PolygonShape& polygon, const EdgeFromBody& e, float reach) {
    const float margin = reach + e.drift;
    float latest = 0.0f;
    for (int k = 0; k < polygon.m_count; ++k) {
        const b2Vec2 n = polygon.m_normals[k], v = polygon.m_vertices[k];
        const float gap0 = std::min(b2Dot(n, e.p0 - v), b2Dot(n, e.q0 - v)) - margin;
        if (gap0 <= 0.0f) continue;
        const float gap1 = std::min(b2Dot(n, e.p1 - v), b2Dot(n, e.q1 - v)) - margin;
        if (gap1 > 0.0f) return 2.0f;
        latest = std::max(latest, gap0 / (gap0 - gap1));
    }
    return latest;
}

}  // namespace engine::sweep
