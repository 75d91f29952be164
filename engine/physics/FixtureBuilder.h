#pragma once
// Turns one collider's outline into Box2D fixtures on its anchor's body: the local outline is
// mapped into the body's frame (scale and mirroring included), welded and cleaned, then made into
// chain loops (static areas), convex polygons (moving areas and boxes), a circle, or two-sided
// segments. Anything that would break a Box2D rule is dropped; points that are not usable are
// logged.
#include <box2d/box2d.h>

namespace engine {

class Collider;

class FixtureBuilder {
public:
    /// Builds c's fixtures from c.localGeometry() and c.builtPose_; c must have no fixtures.
    /// staticBody: areas become chain loops instead of convex pieces.
    static void build(Collider& c, bool staticBody);

private:
    static void add(Collider& c, const b2Shape& shape);
};

}  // namespace engine
