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

// The earliest time in [0, 1] at which a convex shape moving from `start` to `end` (its points
// within `bend` of the straight lines between their ends) can come within `reach` of the line
// through the edge v1-v2, as it must before it touches the edge: more than 1 if it keeps farther
// all through, 0 if it is that close at the start. The shape's distance from the line is that of
// its nearest point (its farthest, behind the line), and each point's distance changes at a
// steady pace, give or take `bend`. Polygons and circles; 0 for anything else.
float earliestAtEdgeLine(const b2Shape& shape, const b2Transform& start, const b2Transform& end, float bend, b2Vec2 v1,
                         b2Vec2 v2, float reach) {
    b2Vec2 n(v2.y - v1.y, v1.x - v2.x);
    if (n.Normalize() < b2_epsilon) return 0.0f;
    const float line = b2Dot(n, v1);
    // The least and greatest distances of the shape's points from the line, at both ends.
    float lo0 = b2_maxFloat, hi0 = -b2_maxFloat, lo1 = b2_maxFloat, hi1 = -b2_maxFloat;
    auto project = [&](b2Vec2 local) {
        const float d0 = b2Dot(n, b2Mul(start, local)) - line, d1 = b2Dot(n, b2Mul(end, local)) - line;
        lo0 = std::min(lo0, d0), hi0 = std::max(hi0, d0);
        lo1 = std::min(lo1, d1), hi1 = std::max(hi1, d1);
    };
    if (shape.GetType() == b2Shape::e_polygon) {
        const auto& polygon = static_cast<const b2PolygonShape&>(shape);
        for (int i = 0; i < polygon.m_count; ++i) project(polygon.m_vertices[i]);
    } else if (shape.GetType() == b2Shape::e_circle) {
        project(static_cast<const b2CircleShape&>(shape).m_p);
    } else {
        return 0.0f;
    }
    const float margin = bend + reach;
    const bool inFront = lo0 - margin > 0.0f;
    const float gap0 = inFront ? lo0 - margin : -hi0 - margin;
    if (gap0 <= 0.0f) return 0.0f;
    const float gap1 = inFront ? lo1 - margin : -hi1 - margin;
    return gap1 > 0.0f ? 2.0f : gap0 / (gap0 - gap1);
}

// The same judged by a moving polygon's own sides: the earliest time at which the edge v1-v2 can
// come within `reach` of the polygon with every side, more than 1 if one side keeps it farther
// all through. Seen from the body, the edge's ends move; a point's path relative to the body
// keeps within |turn| d / 2 of the straight line between its ends, d being its greatest distance
// from the centre of mass at either end (the step turns the body by `turn`).
float earliestBySides(const b2PolygonShape& polygon, const b2Sweep& sweep, const b2Transform& start, const b2Transform& end,
                      float turn, b2Vec2 v1, b2Vec2 v2, float reach) {
    const float far = std::sqrt(std::max(std::max((v1 - sweep.c0).LengthSquared(), (v1 - sweep.c).LengthSquared()),
                                         std::max((v2 - sweep.c0).LengthSquared(), (v2 - sweep.c).LengthSquared())));
    const float margin = reach + 0.5f * turn * far + b2_linearSlop;
    const b2Vec2 p0 = b2MulT(start, v1), q0 = b2MulT(start, v2), p1 = b2MulT(end, v1), q1 = b2MulT(end, v2);
    float latest = 0.0f;
    for (int k = 0; k < polygon.m_count; ++k) {
        const b2Vec2 n = polygon.m_normals[k], v = polygon.m_vertices[k];
        const float gap0 = std::min(b2Dot(n, p0 - v), b2Dot(n, q0 - v)) - margin;
        if (gap0 <= 0.0f) continue;
        const float gap1 = std::min(b2Dot(n, p1 - v), b2Dot(n, q1 - v)) - margin;
        if (gap1 > 0.0f) return 2.0f;
        latest = std::max(latest, gap0 / (gap0 - gap1));
    }
    return latest;
}

}  // namespace engine::sweep
