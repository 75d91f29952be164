/*
 * Keeps at most one tree proxy per collider, whose id the collider itself stores.
 */
#include "engine/physics/EnclosureIndex.h"

#include "engine/physics/Collider.h"

namespace engine {

void EnclosureIndex::update(Collider& c, const Bounds2& worldBounds) {
    // The old entry goes first, so invalid bounds leave the collider out of the tree.
    remove(c);
    if (!worldBounds.valid) return;
    b2AABB aabb;
    aabb.lowerBound.Set(worldBounds.min.x, worldBounds.min.y);
    aabb.upperBound.Set(worldBounds.max.x, worldBounds.max.y);
    c.enclosureProxy_ = tree_.CreateProxy(aabb, &c);
}

void EnclosureIndex::remove(Collider& c) {
    if (c.enclosureProxy_ < 0) return;
    tree_.DestroyProxy(c.enclosureProxy_);
    c.enclosureProxy_ = -1;
}

}  // namespace engine
