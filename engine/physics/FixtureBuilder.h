#pragma once
// Turns one collider's outline into Box2D fixtures on its anchor's body: the local outline is
// mapped into the body's frame (scale and mirroring included), welded and cleaned, then made into
// chain loops (static areas), convex polygons (moving areas and boxes), a circle, or one chain per
// edge path (run there and back, so that it collides from both sides). Static paths smaller than
// Outline::kMinStaticExtent both ways are left out. Anything that would break a Box2D rule is
// dropped; points that are not usable are logged.
#include <span>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Math.h"

namespace engine {

class Collider;

class FixtureBuilder {
public:
    /// Builds c's fixtures from c.localGeometry() and c.builtPose_; c must have no fixtures.
    /// staticBody: areas become chain loops instead of convex pieces.
    /// asPiece: a moving area is only cleaned and oriented (c.inPiece_ set); the world shapes it
    /// with the body's other outlines and adds the parts with addPolygon.
    static void build(Collider& c, bool staticBody, bool asPiece = false);
    /// Adds one convex polygon fixture to c's body; false when the points make no valid polygon.
    static bool addPolygon(Collider& c, std::span<const Vec2> points);

private:
    static void add(Collider& c, const b2Shape& shape);
};

}  // namespace engine
