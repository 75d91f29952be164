#pragma once
// A chain of segments through points in the object's local space, open or closed. Segments are
// two-sided and have no area or mass; a closed chain counts its inside for queries.
#include <span>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class EdgeCollider final : public Collider {
public:
    ColliderKind kind() const override { return ColliderKind::Edge; }

    /// The chain's points in local units. Default (-0.5, 0), (0.5, 0).
    const std::vector<Vec2>& points() const { return points_; }
    /// Replaces the points. Points that are not finite refuse the call (logged). The same points
    /// again change nothing: the fixtures are not rebuilt for them.
    void setPoints(std::span<const Vec2> points);
    void setPoints(const std::vector<Vec2>& points) { setPoints(std::span<const Vec2>(points)); }
    /// Number of points.
    int pointCount() const { return static_cast<int>(points_.size()); }
    /// A closed chain also joins its last point to its first. Default false.
    bool closed() const { return closed_; }
    void setClosed(bool closed);

    /// Saved fields: the base ones, Points and Closed.
    static void describe(TypeBuilder<EdgeCollider>& t);

protected:
    ColliderGeometry localGeometry() const override;
    LocalOutline localOutline(ColliderGeometry& scratch) const override;

private:
    std::vector<Vec2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
    bool closed_ = false;
};

}  // namespace engine
