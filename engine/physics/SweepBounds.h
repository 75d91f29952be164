#pragma once
// Lower bounds on when a moving shape can first touch another within one step, for the sweep of
// fast bodies (PhysicsWorld::sweepFastBodies). Each bound is cheap beside Box2D's time of impact:
// candidates are taken in the order of their bounds, and none whose bound is past the first
// touch found (or past the step) needs a time of impact at all.
//
// Times run from 0 (the start of the step) to 1 (its end); a bound over 1 means the two never
// come that close in the step. The moving shape's points are taken to keep within `bend` of the
// straight lines between where they are at both ends of the step.
#include <box2d/box2d.h>

namespace engine::sweep {

/// How far a point at distance 1 from the centre of mass can be, at any time of a step in which
/// the body turns by `turn` and its centre moves at a steady pace, from where the straight line
/// between its ends puts it at that time: its arc leaves the chord by 1 - cos(turn / 2), and runs
/// ahead of or behind its steady place along it by at most turn / 2 - sin(turn / 2). So a shape's
/// box at any time of the step lies within the box between its boxes at both ends grown by r
/// times this, r being the farthest distance of its points from the centre of mass.
float bendPerReach(float turn);

/// The distance between two shapes' cores (the shapes less their radii) at which Box2D's time of
/// impact counts them as touching, with its tolerance and some room for rounding.
float touchDistance(const b2Shape& a, const b2Shape& b);

/// The earliest time at which a box moving from `from` to `to` (each side at a steady pace, every
/// side `grow` further out) meets `other`.
float earliestMeeting(const b2AABB& from, const b2AABB& to, float grow, const b2AABB& other);

/// The ends of an edge or of a chain's child edge in world coordinates; false for other shapes.
bool worldEdge(const b2Shape& shape, int child, const b2Transform& xf, b2Vec2& v1, b2Vec2& v2);

/// A polygon's corners (a circle's centre) in world coordinates at both ends of a step.
struct EndPoints {
    b2Vec2 start[b2_maxPolygonVertices];
    b2Vec2 end[b2_maxPolygonVertices];
    int count = 0;  ///< 0 for other shapes

    static EndPoints of(const b2Shape& shape, const b2Transform& start, const b2Transform& end);
};

/// An edge seen from a swept body: its ends in the body's frame at both ends of the step, and
/// how far their paths in that frame can leave the straight lines between (`drift`).
struct EdgeFromBody {
    b2Vec2 v1, v2;          ///< world coordinates
    b2Vec2 p0, q0, p1, q1;  ///< v1 and v2 in the body's frame at the start, then at the end
    float drift = 0.0f;

    /// `turn` is the angle the body turns in the step.
    static EdgeFromBody of(b2Vec2 v1, b2Vec2 v2, const b2Sweep& sweep, const b2Transform& start, const b2Transform& end,
                           float turn);
};

/// The earliest time at which a polygon or circle (its points at both ends of the step) can come
/// within `reach` of the line through v1-v2, as it must before it touches that edge; 0 for a
/// shape without points.
float earliestAtEdgeLine(const EndPoints& points, float bend, b2Vec2 v1, b2Vec2 v2, float reach);

/// The earliest time at which an edge can come within `reach` of every side of a swept polygon.
float earliestBySides(const b2PolygonShape& polygon, const EdgeFromBody& edge, float reach);

}  // namespace engine::sweep
