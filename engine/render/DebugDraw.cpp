/*
 * Collects debug lines in one shared list that grows until clear() is called; switching off stops
 * new lines but keeps those already held.
 */
#include "engine/render/DebugDraw.h"

namespace engine {

namespace {
struct State {
    std::vector<DebugDraw::Line> lines;
    bool enabled = true;
};
State& st() {
    static State s;
    return s;
}
}  // namespace

void DebugDraw::line(const Vec3& a, const Vec3& b, const Color& color) {
    if (st().enabled) st().lines.push_back({a, b, color});
}

void DebugDraw::polygon(const std::vector<Vec2>& points, float z, const Color& color) {
    const size_t n = points.size();
    if (n < 2) return;
    // The modulo closes the outline: with 4 points the last line runs from 3 to 0. Two points give
    // the same segment twice, once each way.
    for (size_t i = 0; i < n; ++i) line(Vec3(points[i], z), Vec3(points[(i + 1) % n], z), color);
}

const std::vector<DebugDraw::Line>& DebugDraw::lines() { return st().lines; }
void DebugDraw::clear() { st().lines.clear(); }
void DebugDraw::setEnabled(bool on) { st().enabled = on; }
bool DebugDraw::enabled() { return st().enabled; }

}  // namespace engine
