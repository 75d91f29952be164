// Outline cleaning, convex decomposition and the checked Box2D shape makers.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/ConvexDecomposer.h"
#include "engine/physics/Outline.h"
#include "engine/physics/ShapeFactory.h"
#include "PhysicsTestSupport.h"

using namespace engine;
using physicstest::comb;

namespace {

// Signed areas are summed without taking absolute values, so a clockwise piece would lower the
// total and overlapping pieces would be counted twice. Either one shows up as a wrong sum.
double pieceArea(const std::vector<std::vector<Vec2>>& pieces) {
    double a = 0.0;
    for (const auto& p : pieces) a += Outline::signedArea(p);
    return a;
}

// One input for DecomposeTest. The loops are given raw, in no promised winding, because the test
// cleans and orients its own copy. The area is worked out by hand with holes subtracted and
// islands added back.
struct DecomposeCase {
    const char* name;
    std::vector<std::vector<Vec2>> loops;
    double area;  // solid area
    // GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes
    // of the struct.
    friend void PrintTo(const DecomposeCase& c, std::ostream* os) { *os << c.name; }
};

// Alternates between the two radii every pi / points radians, starting at the outer radius on the
// x axis and turning counter-clockwise. star(100, 10, 8) therefore has 200 vertices, every second
// one a reflex corner when the inner radius is small enough.
std::vector<Vec2> star(int points, float outer, float inner) {
    std::vector<Vec2> s;
    for (int i = 0; i < 2 * points; ++i) {
        const float a = 3.14159265f * i / points;
        const float r = i % 2 ? inner : outer;
        s.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return s;
}


// Counter-clockwise square around c, where h is half the side, so the area is 4 * h * h: a half
// side of 3 gives the 36 used in the Ring case.
std::vector<Vec2> square(Vec2 c, float h) { return {c + Vec2(-h, -h), c + Vec2(h, -h), c + Vec2(h, h), c + Vec2(-h, h)}; }

// The star splits into 2 * points triangles at its centre, each with sides outer and inner and the
// angle pi / points between them. Each has the area outer * inner * sin(angle) / 2, so the halves
// cancel. For 100 points with radii 10 and 8 this is about 251.3.
double starArea(int points, float outer, float inner) {
    return points * outer * inner * std::sin(3.14159265358979 / points);
}

class DecomposeTest : public ::testing::TestWithParam<DecomposeCase> {};

// The two coverage checks need each other. The area sum notices overlaps, which the samples cannot
// see, while the samples notice pieces lying in the wrong place, which could still add up to the
// right area.
TEST_P(DecomposeTest, PiecesAreConvexSmallAndCoverExactlyTheSolid) {
    // A copy, since cleaning and orienting change the loops in place and the parameter is shared
    // and const.
    std::vector<std::vector<Vec2>> loops = GetParam().loops;
    for (auto& l : loops) ASSERT_TRUE(Outline::cleanLoop(l)) << "the case's loops are valid";
    std::vector<int> depth, parent;
    // The order matters: nesting fills the depths that orient reads, and the decomposer then takes
    // the oriented loops with the same depth and parent arrays, matched by index.
    Outline::nesting(loops, depth, parent);
    Outline::orient(loops, depth);
    const auto pieces = ConvexDecomposer::decompose(loops, depth, parent);
    ASSERT_FALSE(pieces.empty()) << "a solid outline gives pieces";
    for (const auto& p : pieces) {
        EXPECT_GE(p.size(), 3u) << "a piece is a polygon";
        EXPECT_LE(p.size(), 8u) << "a piece fits a Box2D polygon";
        EXPECT_TRUE(Outline::isConvex(p)) << "a piece is convex";
        EXPECT_GT(Outline::signedArea(p), 0.0) << "a piece turns counter-clockwise";
    }
    // The tolerance is relative, a thousandth of the area: 0.032 for the Ring case with its area
    // of 32.
    EXPECT_NEAR(pieceArea(pieces), GetParam().area, 1e-3 * GetParam().area) << "pieces add up to the solid area";
    // Sample points: inside the solid exactly when inside some piece.
    Bounds2 box;
    for (const auto& l : loops) box.add(Outline::bounds(l));
    int mismatches = 0;
    for (int i = 0; i < 60; ++i)
        for (int j = 0; j < 60; ++j) {
            // The uneven offsets keep samples off edges at round coordinates, where inside or
            // outside could go either way. In the L shape, which is 2 wide, hitting the side at x
            // = 1 would need i + 0.3137 to equal 30.
            const Vec2 p{box.min.x + (box.max.x - box.min.x) * (i + 0.3137f) / 60.0f,
                         box.min.y + (box.max.y - box.min.y) * (j + 0.6271f) / 60.0f};
            bool inPiece = false;
            for (const auto& piece : pieces) inPiece = inPiece || Outline::contains(piece, p);
            // The even-odd rule ignores winding: a point in a hole is inside two loops and counts
            // as empty, a point on an island is inside three and counts as solid. Both kinds of
            // error are counted, a solid point left out and an empty one covered.
            if (inPiece != Outline::containsEvenOdd(loops, p)) ++mismatches;
        }
    EXPECT_EQ(mismatches, 0) << "no sample point is covered wrongly (holes stay empty)";
}

// TouchingCorners is a single loop that passes (1, 1) twice, so it encloses two unit squares
// joined at a point. IslandInHole checks three levels: 100 - 36 + 4 = 68. The names become test
// names, so they must be unique and contain no spaces.
INSTANTIATE_TEST_SUITE_P(
    Outlines, DecomposeTest,
    ::testing::Values(DecomposeCase{"LShape", {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}, 3.0},
                      DecomposeCase{"Comb", {comb(12)}, 13.0 + 12 * 0.5},
                      DecomposeCase{"Ring", {square({0, 0}, 3), square({0, 0}, 1)}, 36.0 - 4.0},
                      DecomposeCase{"ThreeHoles",
                                    {square({0, 0}, 5), square({-3, 0}, 1), square({0, 2}, 1), square({3, -2}, 1)},
                                    100.0 - 12.0},
                      DecomposeCase{"IslandInHole", {square({0, 0}, 5), square({0, 0}, 3), square({0, 0}, 1)},
                                    100.0 - 36.0 + 4.0},
                      DecomposeCase{"Star", {star(100, 10, 8)}, starArea(100, 10, 8)},
                      DecomposeCase{"TouchingCorners",
                                    {{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}}, 2.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConvexDecomposerTest, SelfCrossingOutlinesEndWithoutHanging) {
    // A bow tie and a random scribble: no valid answer exists, but the call must end.
    std::vector<std::vector<Vec2>> loops{{{0, 0}, {2, 2}, {2, 0}, {0, 2}}};
    std::vector<Vec2> scribble;
    unsigned seed = 7;
    for (int i = 0; i < 500; ++i) {
        // Unsigned arithmetic wraps by definition, so the scribble is the same on every run. The
        // lowest 8 bits are dropped because they repeat after short periods in such a generator.
        // Coordinates run from 0 to 9.99 in steps of 0.01.
        seed = seed * 1103515245u + 12345u;
        const float x = static_cast<float>((seed >> 8) % 1000) / 100.0f;
        seed = seed * 1103515245u + 12345u;
        const float y = static_cast<float>((seed >> 8) % 1000) / 100.0f;
        scribble.push_back({x, y});
    }
    loops.push_back(scribble);
    for (auto& l : loops) {
        std::vector<std::vector<Vec2>> one{l};
        // Each loop is decomposed alone as an outermost one, with depth 0 and no parent, so
        // nesting and cleaning are not involved. The number of pieces is left open, and an endless
        // loop would show only as a test that does not finish.
        std::vector<int> depth{0}, parent{-1};
        const auto pieces = ConvexDecomposer::decompose(one, depth, parent);
        for (const auto& p : pieces) EXPECT_LE(p.size(), 8u) << "even then, pieces fit a Box2D polygon";
    }
}

struct CleanCase {
    const char* name;
    std::vector<Vec2> in;
    bool valid;
    // Read only when valid is true; the rejected cases put 0 here.
    size_t points;  // points left when valid
    friend void PrintTo(const CleanCase& c, std::ostream* os) { *os << c.name; }
};

class CleanLoopTest : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanLoopTest, WeldsAndRejects) {
    std::vector<Vec2> loop = GetParam().in;
    EXPECT_EQ(Outline::cleanLoop(loop), GetParam().valid) << "validity of the cleaned loop";
    if (GetParam().valid) {
        EXPECT_EQ(loop.size(), GetParam().points) << "points left after welding";
        // The index wraps around, so the closing pair from last to first is held to the same
        // distance. ClosingRepeat depends on this, as its last point lies 0.002 from its first.
        for (size_t i = 0; i < loop.size(); ++i)
            EXPECT_GT(Outline::distanceSquared(loop[i], loop[(i + 1) % loop.size()]), b2_linearSlop * b2_linearSlop)
                << "neighbours are more than the linear slop apart";
    }
}

// Box2D's linear slop is 0.005, and the gaps are chosen around it. NearDuplicates has gaps of
// 0.001 and 0.004, so six points become four. In Spike the points on either side of the tip are
// 0.0001 apart, so losing the tip leaves a pair to weld, again six to four.
INSTANTIATE_TEST_SUITE_P(
    Loops, CleanLoopTest,
    ::testing::Values(CleanCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true, 4},
                      CleanCase{"NearDuplicates", {{0, 0}, {0.001f, 0}, {1, 0}, {1, 1}, {1, 1.004f}, {0, 1}}, true, 4},
                      CleanCase{"ClosingRepeat", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.002f}}, true, 4},
                      CleanCase{"Spike", {{0, 0}, {1, 0}, {3, 0.5f}, {1, 0.0001f}, {1, 1}, {0, 1}}, true, 4},
                      CleanCase{"Collinear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, false, 0},
                      CleanCase{"Tiny", {{0, 0}, {0.004f, 0}, {0.004f, 0.004f}}, false, 0},
                      CleanCase{"TwoPoints", {{0, 0}, {1, 1}}, false, 0},
                      CleanCase{"NoArea", {{0, 0}, {1, 0}, {0, 0.00001f}}, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct PolygonCase {
    const char* name;
    std::vector<Vec2> in;
    int vertices;  // 0: refused
    friend void PrintTo(const PolygonCase& c, std::ostream* os) { *os << c.name; }
};

class ShapeFactoryTest : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(ShapeFactoryTest, PolygonsAreCheckedBeforeBox2DSeesThem) {
    const PolygonCase& pc = GetParam();
    b2PolygonShape s;
    const bool made = ShapeFactory::polygon(pc.in.data(), static_cast<int>(pc.in.size()), s);
    // The expected vertex count also says whether the polygon is accepted, with 0 meaning refused.
    EXPECT_EQ(made, pc.vertices > 0) << "whether a polygon is made";
    if (made) {
        EXPECT_EQ(s.m_count, pc.vertices) << "vertices kept";
    }
}

// AlmostCollinearCorner loses (1, 0), which is only about 0.00025 off the line between its
// neighbours. Tiny has legs of 0.006, longer than the slop, and is still refused, so spacing
// between points is not enough. AnyOrder lists a square's corners in crossing order and must still
// give four vertices.
INSTANTIATE_TEST_SUITE_P(
    Polygons, ShapeFactoryTest,
    ::testing::Values(PolygonCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 4},
                      PolygonCase{"AnyOrder", {{1, 1}, {0, 0}, {0, 1}, {1, 0}}, 4},
                      PolygonCase{"AlmostCollinearCorner", {{0, 0}, {1, 0}, {2, 0.0005f}, {2, 1}, {0, 1}}, 4},
                      PolygonCase{"Collinear", {{0, 0}, {1, 0}, {2, 0}}, 0},
                      PolygonCase{"Duplicates", {{0, 0}, {0, 0}, {0.002f, 0.001f}}, 0},
                      PolygonCase{"Sliver", {{0, 0}, {1, 0}, {0.5f, 0.001f}}, 0},
                      PolygonCase{"Tiny", {{0, 0}, {0.006f, 0}, {0, 0.006f}}, 0},
                      PolygonCase{"Octagon", {{2, 0}, {1.4f, 1.4f}, {0, 2}, {-1.4f, 1.4f}, {-2, 0}, {-1.4f, -1.4f},
                                              {0, -2}, {1.4f, -1.4f}}, 8},
                      PolygonCase{"NotFinite", {{0, 0}, {1, 0}, {0, std::nanf("")}}, 0},
                      PolygonCase{"Huge", {{0, 0}, {1e7f, 0}, {0, 1e7f}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShapeFactoryTest, ChainLoopsAndSegmentsNeedPointsApart) {
    b2ChainShape chain;
    EXPECT_TRUE(ShapeFactory::loop({{0, 0}, {1, 0}, {1, 1}}, chain)) << "a triangle makes a loop";
    EXPECT_EQ(chain.m_count, 4) << "Box2D repeats the first point at the end";
    EXPECT_FALSE(ShapeFactory::loop({{0, 0}, {1, 0}, {1.004f, 0}, {1, 1}}, chain)) << "points closer than the slop";
    // Here the last point is 0.003 from the first, so only a check that includes the closing edge
    // refuses it.
    EXPECT_FALSE(ShapeFactory::loop({{0, 0}, {1, 0}, {0.003f, 0.0f}}, chain)) << "a closing pair too close";
    b2EdgeShape edge;
    EXPECT_TRUE(ShapeFactory::segment({0, 0}, {0.01f, 0}, edge)) << "a segment of twice the slop";
    EXPECT_FALSE(ShapeFactory::segment({0, 0}, {0.004f, 0}, edge)) << "a segment shorter than the slop";
    b2CircleShape circle;
    EXPECT_FALSE(ShapeFactory::circle({0, 0}, 0.0f, circle)) << "a circle needs a radius";
    EXPECT_TRUE(ShapeFactory::circle({0, 0}, 0.5f, circle)) << "a plain circle";
}

}  // namespace

namespace {

TEST(OutlineSimplify, SmoothRunsLoseTheirPointsAndCornersStay) {
    using engine::Outline;
    using engine::Vec2;
    // A circle of radius 0.64 drawn with 400 points, and a square with extra points on its sides.
    std::vector<Vec2> circle;
    for (int i = 0; i < 400; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 400.0f;
        circle.push_back({0.64f * std::cos(a), 0.64f * std::sin(a)});
    }
    std::vector<Vec2> simplified = circle;
    Outline::simplify(simplified, true, Outline::kStaticTolerance);
    // The bounds leave room for a different choice of points: 60 equal chords on this circle would
    // stray by only about 0.0009, 8 chords by about 0.049.
    EXPECT_LT(simplified.size(), 60u) << "a smooth circle needs few points within the slop";
    EXPECT_GE(simplified.size(), 8u) << "but stays round";
    for (Vec2 p : circle) {
        double nearest = 1e9;
        for (size_t i = 0; i < simplified.size(); ++i) {
            const Vec2 a = simplified[i], b = simplified[(i + 1) % simplified.size()];
            const Vec2 ab = b - a;
            // Clamping measures to the segment and not to its endless line, which could pass close
            // to a point far from the edge. The division needs neighbouring simplified points to
            // be distinct.
            const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
            nearest = std::min(nearest, static_cast<double>(glm::length(p - (a + ab * t))));
        }
        EXPECT_LE(nearest, Outline::kStaticTolerance * 1.001) << "every original point stays within the tolerance";
    }

    // The comparison is exact, so simplifying may only drop points, never move them, and the order
    // and starting point must stay.
    std::vector<Vec2> square{{0, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}, {0.5f, 1}, {0, 1}, {0, 0.5f}};
    Outline::simplify(square, true, Outline::kStaticTolerance);
    EXPECT_EQ(square, (std::vector<Vec2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}})) << "the corners are what is left";

    // The second point is 0.001 off the chord from (0, 0) to (2, 0) and goes. The bend at (2, 0)
    // is about 0.63 from the line between the two ends and stays.
    std::vector<Vec2> open{{0, 0}, {1, 0.001f}, {2, 0}, {3, 1}};
    Outline::simplify(open, false, Outline::kStaticTolerance);
    EXPECT_EQ(open, (std::vector<Vec2>{{0, 0}, {2, 0}, {3, 1}})) << "an open chain keeps both ends and its bend";
}

}  // namespace

namespace {

// Frames of nested squares side by side: an outer square, a hole in it and an island in the hole,
// listed islands first and frames in reverse so that no loop's holder comes before it. With few
// frames every pair is tested; with many the lookup goes through a grid of bounds.
TEST(OutlineNesting, EachLoopGetsItsDepthAndInnermostHolder) {
    for (int frames : {1, 2, 9, 40}) {
        std::vector<std::vector<Vec2>> loops;
        std::vector<int> wantDepth, wantParent;
        const int n = 3 * frames;
        // Index of frame f's loop at depth d.
        auto at = [&](int f, int d) { return (2 - d) * frames + (frames - 1 - f); };
        loops.resize(static_cast<size_t>(n));
        wantDepth.resize(static_cast<size_t>(n));
        wantParent.resize(static_cast<size_t>(n));
        for (int f = 0; f < frames; ++f)
            for (int d = 0; d < 3; ++d) {
                // With 2 frames the islands take indices 0 and 1, the holes 2 and 3, the outer
                // squares 4 and 5. A holder's index is always its child's plus the number of
                // frames.
                const auto i = static_cast<size_t>(at(f, d));
                // Half sides are 5, 3 and 1 by depth. Frames are 12 apart and 10 wide, so a gap of
                // 2 keeps loops of different frames from touching or nesting.
                loops[i] = square({12.0f * static_cast<float>(f), 0.0f}, 5.0f - 2.0f * static_cast<float>(d));
                wantDepth[i] = d;
                wantParent[i] = d == 0 ? -1 : at(f, d - 1);
            }
        // Starting with a stale entry shows that nesting replaces the contents of both arrays and
        // does not append to them.
        std::vector<int> depth{7}, parent{7};
        Outline::nesting(loops, depth, parent);
        EXPECT_EQ(depth, wantDepth) << frames << " frames";
        EXPECT_EQ(parent, wantParent) << frames << " frames";
    }
    std::vector<int> depth{3}, parent{3};
    Outline::nesting({}, depth, parent);
    EXPECT_TRUE(depth.empty() && parent.empty()) << "no loops, nothing nested";
}

}  // namespace
