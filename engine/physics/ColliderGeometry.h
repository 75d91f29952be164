#pragma once
// The outline of one collider in one frame: in the collider's local space when a collider
// describes itself, in its body's frame once built into fixtures.
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct ColliderGeometry {
    enum class Form {
        Area,      ///< closed paths enclosing solid area; nested paths are holes (even-odd)
        Circle,    ///< a disc
        Polyline,  ///< one open or closed chain of segments without area
    };
    Form form = Form::Area;
    std::vector<std::vector<Vec2>> paths;  ///< Area: every path; Polyline: paths[0]
    bool closed = false;                   ///< Polyline: the last point joins the first
    bool convex = false;                   ///< Area: one convex path (a box), kept as one solid polygon
    Vec2 center{0.0f, 0.0f};               ///< Circle
    float radius = 0.0f;                   ///< Circle
};

/// A collider's outline in its local space, read where the collider keeps it: each point is
/// `path[i] + shift`. Fixture builds read it at every rebuild without copying the paths.
struct LocalOutline {
    ColliderGeometry::Form form = ColliderGeometry::Form::Area;
    std::span<const std::vector<Vec2>> paths;  ///< Area: paths under 3 points are to be skipped
    Vec2 shift{0.0f, 0.0f};
    bool closed = false;
    bool convex = false;
    Vec2 center{0.0f, 0.0f};
    float radius = 0.0f;

    /// A view of g (which must outlive it), with no shift.
    static LocalOutline of(const ColliderGeometry& g) {
        return {g.form, g.paths, Vec2(0.0f, 0.0f), g.closed, g.convex, g.center, g.radius};
    }
};

}  // namespace engine
