/*
 * Holds a chain's unshifted points and closed flag, and hands them out as a polyline, either
 * copied with the offset added or viewed in place; the setters mark the shape dirty only on a real
 * change.
 */
#include "engine/physics/EdgeCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void EdgeCollider::describe(TypeBuilder<EdgeCollider>& t) {
    t.field("Points", &EdgeCollider::points_);
    t.field("Closed", &EdgeCollider::closed_);
}

void EdgeCollider::setPoints(std::span<const Vec2> points) {
    // Every point is checked before any is stored, so a refused call leaves the old chain whole.
    for (Vec2 p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            Log::error("edge collider on '" + object().name() + "': a point is not finite; ignored");
            return;
        }
    if (std::equal(points_.begin(), points_.end(), points.begin(), points.end())) return;
    points_.assign(points.begin(), points.end());
    markShapeDirty();
}

void EdgeCollider::setClosed(bool closed) {
    if (closed == closed_) return;
    closed_ = closed;
    markShapeDirty();
}

ColliderGeometry EdgeCollider::localGeometry() const {
    ColliderGeometry g;
    g.form = ColliderGeometry::Form::Polyline;
    g.closed = closed_;
    const Vec2 o = offset();
    std::vector<Vec2>& out = g.paths.emplace_back();
    out.reserve(points_.size());
    for (Vec2 v : points_) out.push_back(v + o);
    return g;
}

LocalOutline EdgeCollider::localOutline(ColliderGeometry&) const {
    LocalOutline o;
    o.form = ColliderGeometry::Form::Polyline;
    o.closed = closed_;
    // Views points_ itself as a list of one path, without copying, so the result must not outlive
    // this collider; FixtureBuilder adds the shift before applying the pose.
    o.paths = std::span<const std::vector<Vec2>>(&points_, 1);
    o.shift = offset();
    return o;
}

}  // namespace engine
