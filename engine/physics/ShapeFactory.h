#pragma once
// Makes Box2D shapes from points after checking everything Box2D would assert on. Each maker
// returns false and leaves the shape untouched when the input cannot make a valid shape.
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Math.h"

namespace engine {

class ShapeFactory {
public:
    /// A convex polygon from up to b2_maxPolygonVertices points (any order; their convex hull is
    /// used). Points are welded, nearly collinear ones dropped; false for slivers of no area.
    static bool polygon(const Vec2* points, int count, b2PolygonShape& out);
    /// A closed chain (counter-clockwise keeps solid on the inside). Needs 3 or more points each
    /// more than the linear slop from the next, the last from the first included.
    static bool loop(const std::vector<Vec2>& points, b2ChainShape& out);
    /// A two-sided segment longer than the linear slop.
    static bool segment(Vec2 a, Vec2 b, b2EdgeShape& out);
    /// A disc of positive, finite radius.
    static bool circle(Vec2 center, float radius, b2CircleShape& out);

    /// Convex hull of the points in counter-clockwise order, in double precision, with points that
    /// lie within `tolerance` of the line through their neighbours removed; written to `hull`
    /// (empty below three corners).
    static void strictHull(const Vec2* points, int count, double tolerance, std::vector<Vec2>& hull);
    /// Convex hull of `pts` in counter-clockwise order with collinear points left out, written to
    /// `hull` (empty below three corners). `pts` is sorted and made unique in place; both buffers
    /// may be kept by the caller between calls.
    static void hullInPlace(std::vector<Vec2>& pts, std::vector<Vec2>& hull);
};

}  // namespace engine
