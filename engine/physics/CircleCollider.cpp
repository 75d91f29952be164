/*
 * Supplies a disc, built from a radius and the shared offset, as circle geometry; a changed radius
 * marks the shape for rebuilding.
 */
#include "engine/physics/CircleCollider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void CircleCollider::describe(TypeBuilder<CircleCollider>& t) { t.field("Radius", &CircleCollider::radius_); }

void CircleCollider::setRadius(float radius) {
    if (!std::isfinite(radius)) {
        Log::error("circle collider on '" + object().name() + "': radius is not finite; ignored");
        return;
    }
    if (radius == radius_) return;
    radius_ = radius;
    markShapeDirty();
}

ColliderGeometry CircleCollider::localGeometry() const {
    ColliderGeometry g;
    g.form = ColliderGeometry::Form::Circle;
    g.center = offset();
    // The sign is dropped only here, so radius() still returns a negative value as it was set.
    g.radius = std::fabs(radius_);
    return g;
}

}  // namespace engine
