#pragma once
// The outline of one collider in one frame: in the collider's local space when a collider
// describes itself, in its body's frame once built into fixtures.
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

}  // namespace engine
