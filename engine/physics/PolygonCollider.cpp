/*
 * Stores an area as a list of point loops and hands it to the physics code in two forms, one
 * copied with the offset applied and one that states the offset as a shift. Both path setters go
 * through the same check and compare with what is stored, so a refused or unchanged path leaves
 * the collider unmarked. An accepted change marks the shape dirty and does no Box2D work here.
 */
#include "engine/physics/PolygonCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void PolygonCollider::describe(TypeBuilder<PolygonCollider>& t) { t.field("Paths", &PolygonCollider::paths_); }

void PolygonCollider::setPathCount(int count) {
    count = std::max(count, 0);
    // An equal count must return here, since marking the shape would cost a rebuild for nothing.
    if (count == pathCount()) return;
    paths_.resize(static_cast<size_t>(count));
    markShapeDirty();
}

// Runs before anything is written, so a refused call leaves the old path whole. An empty span
// passes, which lets a caller clear a path.
bool PolygonCollider::acceptable(int index, std::span<const Vec2> points) const {
    if (index < 0 || index >= pathCount()) {
        Log::error("polygon collider on '" + object().name() + "': path " + std::to_string(index) +
                   " is out of range (" + std::to_string(pathCount()) + " paths); ignored");
        return false;
    }
    for (Vec2 p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            Log::error("polygon collider on '" + object().name() + "': path " + std::to_string(index) +
                       " has a point that is not finite; ignored");
            return false;
        }
    return true;
}

void PolygonCollider::setPath(int index, std::span<const Vec2> points) {
    if (!acceptable(index, points)) return;
    std::vector<Vec2>& path = paths_[static_cast<size_t>(index)];
    if (std::equal(path.begin(), path.end(), points.begin(), points.end())) return;
    path.assign(points.begin(), points.end());
    markShapeDirty();
}

void PolygonCollider::setPath(int index, std::vector<Vec2>&& points) {
    if (!acceptable(index, points)) return;
    std::vector<Vec2>& path = paths_[static_cast<size_t>(index)];
    if (path == points) return;
    // Takes over the caller's buffer, so a large outline is not copied point by point.
    path = std::move(points);
    markShapeDirty();
}

const std::vector<Vec2>& PolygonCollider::path(int index) const {
    // Static, so that the reference returned for a bad index stays valid after the call.
    static const std::vector<Vec2> none;
    if (index < 0 || index >= pathCount()) return none;
    return paths_[static_cast<size_t>(index)];
}

void PolygonCollider::setPoints(const std::vector<Vec2>& points) {
    // Path 0 survives this resize, so setting the same single outline again still compares equal
    // and rebuilds nothing.
    setPathCount(1);
    setPath(0, points);
}

int PolygonCollider::totalPointCount() const {
    size_t n = 0;
    for (const auto& p : paths_) n += p.size();
    return static_cast<int>(n);
}

ColliderGeometry PolygonCollider::localGeometry() const {
    ColliderGeometry g;
    g.form = ColliderGeometry::Form::Area;
    const Vec2 o = offset();
    g.paths.reserve(paths_.size());
    for (const auto& p : paths_) {
        // Fewer than three points enclose no area. Skipped paths leave no gap, so an index in
        // g.paths can differ from the index in paths_.
        if (p.size() < 3) continue;
        std::vector<Vec2>& out = g.paths.emplace_back();
        out.reserve(p.size());
        for (Vec2 v : p) out.push_back(v + o);
    }
    return g;
}

// Needs no scratch geometry because the points are already stored as paths. They go out without
// the offset, which travels in shift: point (1, 2) with offset (0.5, 0) stays (1, 2) here but is
// (1.5, 2) in localGeometry.
LocalOutline PolygonCollider::localOutline(ColliderGeometry&) const {
    LocalOutline o;
    o.form = ColliderGeometry::Form::Area;
    o.paths = paths_;
    o.shift = offset();
    return o;
}

}  // namespace engine
