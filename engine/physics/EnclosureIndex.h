#pragma once
// A bounds tree over colliders whose inside is not covered by their own fixtures (chain loops and
// closed edge chains): Box2D's broad phase finds only their edges, so point and overlap tests
// look here for the colliders that may enclose a point.
#include <box2d/box2d.h>

#include "engine/physics/Bounds2.h"

namespace engine {

class Collider;

class EnclosureIndex {
public:
    /// Adds the collider or moves its entry to new world bounds.
    void update(Collider& c, const Bounds2& worldBounds);
    void remove(Collider& c);

    /// Calls visit(Collider&) for every entry whose bounds overlap the box.
    template <class F>
    void query(const Bounds2& box, F&& visit) const {
        if (!box.valid) return;
        Visitor<F> v{tree_, visit};
        b2AABB aabb;
        aabb.lowerBound.Set(box.min.x, box.min.y);
        aabb.upperBound.Set(box.max.x, box.max.y);
        tree_.Query(&v, aabb);
    }

private:
    template <class F>
    struct Visitor {
        const b2DynamicTree& tree;
        F& visit;
        bool QueryCallback(int32 proxyId) {
            visit(*static_cast<Collider*>(tree.GetUserData(proxyId)));
            return true;
        }
    };

    b2DynamicTree tree_;
};

}  // namespace engine
