#pragma once
// Debug lines in world space (collider outlines, rays): collected during the frame and drawn on
// top of the world with the main camera, then dropped. Headless frames drop them too.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

class DebugDraw {
public:
    struct Line {
        Vec3 a;
        Vec3 b;
        Color color;
    };
    /// Adds a line for this frame.
    static void line(const Vec3& a, const Vec3& b, const Color& color = Color(0.0f, 1.0f, 0.0f, 1.0f));
    /// Adds a closed outline through the points.
    static void polygon(const std::vector<Vec2>& points, float z, const Color& color);
    /// Lines added since the last frame was drawn.
    static const std::vector<Line>& lines();
    static void clear();
    /// When off, line() drops what it is given (default on).
    static void setEnabled(bool on);
    static bool enabled();
};

}  // namespace engine
