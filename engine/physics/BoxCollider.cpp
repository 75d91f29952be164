/*
 * Supplies a rectangle, built from a size and the shared offset, as one convex four-point outline;
 * a changed size marks the shape for rebuilding.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) { t.field("Size", &BoxCollider::size_); }

void BoxCollider::setSize(Vec2 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y)) {
        Log::error("box collider on '" + object().name() + "': size is not finite; ignored");
        return;
    }
    if (size == size_) return;
    size_ = size;
    markShapeDirty();
}

ColliderGeometry BoxCollider::localGeometry() const {
    ColliderGeometry g;
    g.form = ColliderGeometry::Form::Area;
    g.convex = true;
    // Taking the absolute size keeps the corners counter-clockwise: size (-2, 1) gives half
    // extents (1, 0.5), the same as (2, 1).
    const Vec2 h = glm::abs(size_) * 0.5f;
    const Vec2 o = offset();
    g.paths.push_back({o + Vec2(-h.x, -h.y), o + Vec2(h.x, -h.y), o + Vec2(h.x, h.y), o + Vec2(-h.x, h.y)});
    return g;
}

}  // namespace engine
