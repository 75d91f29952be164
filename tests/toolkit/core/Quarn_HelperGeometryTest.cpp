/*
 * Checks the plane and space geometry helpers: the side of a line, barycentric weights, and the
 * closest point on a segment or triangle. Most tests walk a table of inputs with results worked
 * out by hand, and points are compared by distance through Near. The degenerate shapes matter as
 * much as the regular ones, since a zero length or area would otherwise end in a division by zero.
 * The tests share no state and need no scene, so they can run in any order.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "toolkit/core/Quarn_Helper.h"

namespace {

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    // The tolerance is a distance, not a limit per coordinate. A NaN coordinate makes the length
    // NaN and the comparison false, so it counts as a failure.
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST(Quarn_HelperGeometryTest, PointOnTheLineIsBothLeftAndRight) {
    struct Case {
        Vec2 p;
        bool left, right;
    };
    const Vec2 a(0, 0), b(2, 0);  // a line pointing along +X: left is +Y
    // (5, 0) lies past b and (-3, 2) before a: the line has no ends, and the segment from a to b
    // only gives its direction.
    const Case cases[] = {
        {{1, 1}, true, false},
        {{1, -1}, false, true},
        {{1, 0}, true, true},
        {{5, 0}, true, true},
        {{-3, 2}, true, false},
    };
    for (const Case& c : cases) {
        // Both tests include the line itself, so one is not the negation of the other, and callers
        // cannot swap !left for right.
        EXPECT_EQ(Quarn_Helper::PointLeftOfLine(a, b, c.p), c.left)
            << "expected PointLeftOfLine = " << c.left << " for (" << c.p.x << ", " << c.p.y << ")";
        EXPECT_EQ(Quarn_Helper::PointRightOfLine(a, b, c.p), c.right)
            << "expected PointRightOfLine = " << c.right << " for (" << c.p.x << ", " << c.p.y << ")";
    }
}

TEST(Quarn_HelperGeometryTest, BarycentricWeightsAndDegenerateTriangles) {
    struct Case {
        Vec2 a, b, c, p;
        Vec3 expected;
        const char* what;
    };
    // The weights belong to a, b and c in that order and add up to 1. For (1, 1) b and c get 1/4
    // each, which leaves 0.5 for a; for (8, 0) b gets 8/4 = 2, so a drops to -1. Corners without
    // area give all the weight to a.
    const Case cases[] = {
        {{0, 0}, {4, 0}, {0, 4}, {0, 0}, {1, 0, 0}, "vertex a"},
        {{0, 0}, {4, 0}, {0, 4}, {4, 0}, {0, 1, 0}, "vertex b"},
        {{0, 0}, {4, 0}, {0, 4}, {0, 4}, {0, 0, 1}, "vertex c"},
        {{0, 0}, {4, 0}, {0, 4}, {1, 1}, {0.5f, 0.25f, 0.25f}, "inside"},
        {{0, 0}, {4, 0}, {0, 4}, {8, 0}, {-1, 2, 0}, "outside beyond b"},
        {{1, 1}, {3, 1}, {1, 5}, {2, 3}, {0, 0.5f, 0.5f}, "midpoint of edge bc, offset triangle"},
        {{0, 0}, {1, 1}, {2, 2}, {5, -3}, {1, 0, 0}, "collinear corners"},
        {{2, 2}, {2, 2}, {2, 2}, {0, 7}, {1, 0, 0}, "all corners on one point"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Quarn_Helper::GetBarycentric(c.a, c.b, c.c, c.p), c.expected, 1e-6f))
            << "expected weights (" << c.expected.x << ", " << c.expected.y << ", " << c.expected.z << ") for "
            << c.what;
    }
}

TEST(Quarn_HelperGeometryTest, ClosestPointToLineSegmentClampsToTheEnds) {
    struct Case {
        Vec3 a, b, p, expected;
        const char* what;
    };
    // The position along the segment is limited to 0..1: x = 1 of 4 gives 0.25, x = 9 gives 2.25
    // and is cut to 1, x = -5 is cut to 0. With equal ends no such position exists, and a is the
    // answer.
    const Case cases[] = {
        {{0, 0, 0}, {4, 0, 0}, {1, 3, -2}, {1, 0, 0}, "projection inside the segment"},
        {{0, 0, 0}, {4, 0, 0}, {-5, 1, 0}, {0, 0, 0}, "before a"},
        {{0, 0, 0}, {4, 0, 0}, {9, -1, 0}, {4, 0, 0}, "beyond b"},
        {{1, 1, 1}, {1, 1, 3}, {0, 0, 2}, {1, 1, 2}, "segment along z"},
        {{2, 3, 4}, {2, 3, 4}, {7, 7, 7}, {2, 3, 4}, "zero-length segment gives a"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Quarn_Helper::ClosestPointToLineSegment(c.a, c.b, c.p), c.expected))
            << "expected (" << c.expected.x << ", " << c.expected.y << ", " << c.expected.z << ") for " << c.what;
    }
}

// One right triangle checked in every region, in both windings and in four orientations: facing Z,
// laid flat facing +Y or -Y (no look rotation with +Y as up exists there), and tilted.
TEST(Quarn_HelperGeometryTest, ClosestPointToTriangleInEveryRegion) {
    const Vec3 a(0, 0, 0), b(2, 0, 0), c(0, 2, 0);
    struct Case {
        Vec3 p, expected;
        const char* region;
    };
    // For (2, 2, 1) the height is dropped, and the nearest point of the slanted edge x + y = 2 is
    // its middle (1, 1). (-0.5, 4) projects onto that edge's line beyond c, so the corner itself
    // is closest.
    const Case cases[] = {
        {{0.5f, 0.5f, 3}, {0.5f, 0.5f, 0}, "inside, above the plane"},
        {{0.5f, 0.5f, -2}, {0.5f, 0.5f, 0}, "inside, below the plane"},
        {{1, -1, 0}, {1, 0, 0}, "beyond edge ab"},
        {{2, 2, 1}, {1, 1, 0}, "beyond edge bc"},
        {{-1, 1, 0}, {0, 1, 0}, "beyond edge ca"},
        {{3, -1, 0}, {2, 0, 0}, "beyond vertex b"},
        {{-1, -1, 2}, {0, 0, 0}, "beyond vertex a"},
        {{-0.5f, 4, 0}, {0, 2, 0}, "beyond vertex c"},
        {{1, 0, 0}, {1, 0, 0}, "on edge ab"},
    };
    struct Orientation {
        // Each turn keeps lengths and the origin, so the turned expected point is still the
        // closest one. The tilted quaternion is normalised for that reason.
        Vec3 (*turn)(const Vec3&);
        const char* name;
    };
    // The quarter turns about X are written out exactly, so that the normal is exactly ±Y.
    const Orientation orientations[] = {
        {[](const Vec3& v) { return v; }, "facing Z"},
        {[](const Vec3& v) { return Vec3(v.x, -v.z, v.y); }, "facing Y"},
        {[](const Vec3& v) { return Vec3(v.x, v.z, -v.y); }, "facing Y, upside down"},
        {[](const Vec3& v) { return glm::normalize(Quat(0.8f, 0.3f, -0.4f, 0.2f)) * v; }, "tilted"},
    };
    for (const Orientation& o : orientations) {
        // Swapping b and c flips the normal but leaves the same set of points, so the expected
        // result must not change.
        for (bool swapWinding : {false, true}) {
            const Vec3 ra = o.turn(a);
            const Vec3 rb = o.turn(swapWinding ? c : b);
            const Vec3 rc = o.turn(swapWinding ? b : c);
            for (const Case& k : cases) {
                const Vec3 result = Quarn_Helper::ClosestPointToTriangle(ra, rb, rc, o.turn(k.p));
                EXPECT_TRUE(Near(result, o.turn(k.expected)))
                    << "expected the triangle point closest to a point " << k.region << " (" << o.name
                    << (swapWinding ? ", reversed winding" : "") << ")";
            }
        }
    }
}

TEST(Quarn_HelperGeometryTest, ClosestPointToDegenerateTriangleStaysFinite) {
    // Collinear corners have no normal and no plane of their own.
    const Vec3 result = Quarn_Helper::ClosestPointToTriangle({0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 0, 1});
    EXPECT_TRUE(std::isfinite(result.x) && std::isfinite(result.y) && std::isfinite(result.z))
        << "expected a finite point for collinear corners";
    // (3, 0, 1) projects to (3 + 0) / 2 = 1.5 on both axes. That is between the second and third
    // corner, so looking at the first edge alone would give (1, 1, 0).
    EXPECT_TRUE(Near(result, {1.5f, 1.5f, 0}))
        << "expected the closest point of the segment that the corners span";
}

}  // namespace
