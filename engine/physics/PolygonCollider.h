#pragma once
// Closed paths in the object's local space; a path nested inside another is a hole. On a static
// body each path becomes a chain loop; on a moving body the area is split into convex pieces.
// Edits only mark the collider: its fixtures are rebuilt once, before the next step or query.
#include <span>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class PolygonCollider final : public Collider {
public:
    ColliderKind kind() const override { return ColliderKind::Polygon; }

    /// Number of paths. Default 0.
    int pathCount() const { return static_cast<int>(paths_.size()); }
    /// Keeps the first `count` paths and adds empty ones as needed (negative counts as 0).
    void setPathCount(int count);
    /// Replaces path i (0 ≤ i < pathCount()). Points that are not finite refuse the call (logged).
    /// The same points again change nothing: the fixtures are not rebuilt for them.
    void setPath(int index, std::span<const Vec2> points);
    void setPath(int index, const std::vector<Vec2>& points) { setPath(index, std::span<const Vec2>(points)); }
    void setPath(int index, std::vector<Vec2>&& points);
    /// Path i, or an empty path when out of range.
    const std::vector<Vec2>& path(int index) const;
    /// Replaces every path with a single one.
    void setPoints(const std::vector<Vec2>& points);
    /// Points over all paths.
    int totalPointCount() const;

    /// Saved fields: the base ones and Paths.
    static void describe(TypeBuilder<PolygonCollider>& t);

protected:
    ColliderGeometry localGeometry() const override;
    LocalOutline localOutline(ColliderGeometry& scratch) const override;

private:
    bool acceptable(int index, std::span<const Vec2> points) const;

    std::vector<std::vector<Vec2>> paths_;
};

}  // namespace engine
