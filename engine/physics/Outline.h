#pragma once
// Plain geometry on outline paths: welding, validity, area, containment and nesting. Everything
// here is written so that its results are safe to hand to Box2D (see ShapeFactory).
#include <span>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Math.h"
#include "engine/physics/Bounds2.h"

namespace engine {

class Outline {
public:
    /// Consecutive points closer than this are merged: a little over Box2D's linear slop, so
    /// that its own checks (strictly more than the slop apart) always pass.
    static constexpr float kWeldDistance = 1.05f * b2_linearSlop;
    /// Coordinates beyond this many units (in a body's frame) are refused as nonsense.
    static constexpr float kMaxCoordinate = 1.0e5f;
    /// Paths enclosing less area than this (square units) are dropped as degenerate.
    static constexpr double kMinArea = static_cast<double>(b2_linearSlop) * b2_linearSlop;

    /// Finite and within kMaxCoordinate.
    static bool usable(Vec2 p);
    static bool usable(const std::vector<Vec2>& points);
    /// Squared distance computed in single precision, as Box2D computes it.
    static float distanceSquared(Vec2 a, Vec2 b) {
        const float dx = a.x - b.x, dy = a.y - b.y;
        return dx * dx + dy * dy;
    }
    static bool tooClose(Vec2 a, Vec2 b) { return distanceSquared(a, b) <= kWeldDistance * kWeldDistance; }

    /// Signed area (positive for counter-clockwise), in double precision.
    static double signedArea(std::span<const Vec2> loop);
    static Bounds2 bounds(const std::vector<Vec2>& points);
    /// Point inside one closed loop (crossing parity).
    static bool contains(const std::vector<Vec2>& loop, Vec2 p);
    /// Point inside an odd number of the loops (nested loops are holes).
    static bool containsEvenOdd(const std::vector<std::vector<Vec2>>& loops, Vec2 p);
    /// A closed loop turning one way only (collinear points allowed).
    static bool isConvex(const std::vector<Vec2>& loop);

    /// Merges consecutive points closer than kWeldDistance (the closing pair included) and removes
    /// back-and-forth spikes. False when fewer than 3 points or too little area remain.
    static bool cleanLoop(std::vector<Vec2>& loop);
    /// Merges consecutive points closer than kWeldDistance; both end points are kept. A closed
    /// chain also loses a last point that sits on the first.
    static void cleanPolyline(std::vector<Vec2>& points, bool closed);

    /// Douglas-Peucker: drops points lying within `tolerance` of the line through the points kept
    /// around them. Closed loops keep at least 3 points, open chains both ends.
    static void simplify(std::vector<Vec2>& points, bool closed, float tolerance);
    /// How far static chains may stray from their outline: Box2D's linear slop, the overlap its
    /// solver allows anyway.
    static constexpr float kStaticTolerance = b2_linearSlop;
    /// Static paths whose bounds are narrower than this both ways are left out of the chains:
    /// specks (a pixel or two) that hold nothing, while each of their edges is a broad-phase proxy
    /// that Box2D pairs with every neighbour within its fattened box. Four slops: the skins of a
    /// polygon (two slops) on either side of it.
    static constexpr float kMinStaticExtent = 4.0f * b2_linearSlop;
    /// True when the points' bounds are under kMinStaticExtent in both directions.
    static bool speck(const std::vector<Vec2>& points);

    /// depth[i]: how many other loops contain loop i; parent[i]: the innermost of them or -1.
    static void nesting(const std::vector<std::vector<Vec2>>& loops, std::vector<int>& depth,
                        std::vector<int>& parent);
    /// Turns loops of even depth counter-clockwise and those of odd depth (holes) clockwise, so
    /// that solid area always lies on the left of each edge.
    static void orient(std::vector<std::vector<Vec2>>& loops, const std::vector<int>& depth);
};

}  // namespace engine
