/*
 * Checks static helpers for guarded division, angles, matrices, dampened movement, list resizing
 * and swapping. ZDegrees is the one function the tests share: it turns a quaternion back into a
 * single angle, so rotation results can be compared as numbers. Several tests run a table of cases
 * and then pin single edge cases. DampenFactor gives the share of the distance covered, and the
 * quaternion and Vec3 dampening are held to that same share.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include "toolkit/core/Quarn_Helper.h"
#include "toolkit/core/Quarn_Point.h"

namespace {

using engine::Mat4;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// Angle of a rotation about Z in degrees, in (-180, 180]; NaN when it also turns about X or Y.
float ZDegrees(const Quat& q) {
    // Comparisons with NaN are false, so EXPECT_NEAR fails on it and a turn about the wrong axis
    // cannot pass as a plausible angle.
    if (std::fabs(q.x) > 1e-6f || std::fabs(q.y) > 1e-6f) return NAN;
    // A turn about Z stores z = sin(angle/2) and w = cos(angle/2), hence the doubling. For 0.004
    // degrees w already rounds to 1, so acos(w) would lose the angle that atan2 keeps.
    const float degrees = glm::degrees(2.0f * std::atan2(q.z, q.w));
    // The doubled angle spans -360 to 360, so one wrap is enough. A 30 degree turn stored as the
    // negated quaternion gives atan2 = -165, doubled -330, and wraps back to 30.
    return degrees > 180.0f ? degrees - 360.0f : (degrees <= -180.0f ? degrees + 360.0f : degrees);
}

TEST(Quarn_HelperTest, GuardedDivisionGivesZeroForAZeroDivisor) {
    struct Case {
        float a, b, expected;
    };
    // Both signs of zero must trigger the guard but 1e-30 must not: the comparison is with exactly
    // zero, without a tolerance, so a tiny divisor still gives a huge quotient.
    const Case cases[] = {{5, 0, 0}, {0, 0, 0}, {-3, -0.0f, 0}, {6, 3, 2}, {1, 4, 0.25f}, {-1, 1e-30f, -1e30f}};
    for (const Case& c : cases) {
        EXPECT_EQ(Quarn_Helper::Divide(c.a, c.b), c.expected)
            << "expected Divide(" << c.a << ", " << c.b << ") = " << c.expected;
        EXPECT_EQ(Quarn_Helper::Reciprocal(c.b), c.b == 0.0f ? 0.0f : 1.0f / c.b)
            << "expected Reciprocal(" << c.b << ") to be 0 only for a zero value";
    }
    EXPECT_TRUE(Quarn_Helper::Zero(-0.0f)) << "expected negative zero to count as zero";
    EXPECT_FALSE(Quarn_Helper::Zero(1e-40f)) << "expected a denormal not to count as zero";

    // Both dividends come first, then both divisors: x = 6 / 3 = 2, and y = 1 / 0 is guarded to 0
    // without touching x.
    EXPECT_EQ(Quarn_Helper::Divide(6, 1, 3, 0), Vec2(2, 0)) << "expected the 2D form to guard each axis";
    EXPECT_EQ(Quarn_Helper::Reciprocal(Vec2(0, 4)), Vec2(0, 0.25f)) << "expected a component-wise 2D reciprocal";
    EXPECT_EQ(Quarn_Helper::Reciprocal(2, 0), Vec2(0.5f, 0)) << "expected the two-float form to match";
    EXPECT_EQ(Quarn_Helper::Reciprocal(Vec3(0, 2, -4)), Vec3(0, 0.5f, -0.25f))
        << "expected a component-wise 3D reciprocal";
    EXPECT_EQ(Quarn_Helper::Reciprocal(4, 0, 1), Vec3(0.25f, 0, 1)) << "expected the three-float form to match";
}

TEST(Quarn_HelperTest, Atan2MeasuresFromPlusYTowardsPlusX) {
    struct Case {
        Vec2 xy;
        float expected;
    };
    // The expected values are those of atan2(x, y), with the usual arguments exchanged. For (0,
    // -1) the positive zero in x gives +pi; a negative zero would give -pi.
    const Case cases[] = {
        {{1, 0}, glm::half_pi<float>()},
        {{0, 1}, 0.0f},
        {{-1, 0}, -glm::half_pi<float>()},
        {{0, -1}, glm::pi<float>()},
        {{1, 1}, glm::quarter_pi<float>()},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Quarn_Helper::Atan2(c.xy), c.expected)
            << "expected Atan2(" << c.xy.x << ", " << c.xy.y << ") = " << c.expected << " radians";
    }
}

TEST(Quarn_HelperTest, MatrixBuildersActOnColumnVectors) {
    const Mat4 t = Quarn_Helper::TranslationMatrix(1, 2, 3);
    EXPECT_EQ(t[3][0], 1.0f) << "expected m03 = x";
    EXPECT_EQ(t[3][1], 2.0f) << "expected m13 = y";
    EXPECT_EQ(t[3][2], 3.0f) << "expected m23 = z";
    EXPECT_EQ(t * Vec4(10, 20, 30, 1), Vec4(11, 22, 33, 1)) << "expected M·p to translate the point";
    EXPECT_EQ(Quarn_Helper::TranslationMatrix(Vec3(1, 2, 3)), t) << "expected the vector form to match";

    const Mat4 s = Quarn_Helper::ScalingMatrix(2, 3, 4);
    EXPECT_EQ(s * Vec4(1, 1, 1, 1), Vec4(2, 3, 4, 1)) << "expected a diagonal scale";
    EXPECT_EQ(Quarn_Helper::ScalingMatrix(Vec3(2, 3, 4)), s) << "expected the vector form to match";
    EXPECT_EQ(Quarn_Helper::ScalingMatrix(5) * Vec4(1, 2, 3, 1), Vec4(5, 10, 15, 1))
        << "expected the single-value form to scale all three axes";

    // The right-hand matrix acts first: (1, 1, 1) scales to (2, 3, 4), then moves to (3, 5, 7).
    // The reverse product S·T would give (4, 9, 16).
    EXPECT_EQ((t * s) * Vec4(1, 1, 1, 1), Vec4(3, 5, 7, 1)) << "expected T·S to scale first, then translate";

    const Vec4 turned = Quarn_Helper::RotationMatrix(engine::rotationZ(90)) * Vec4(1, 0, 0, 1);
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f) << "expected +X turned 90 degrees about Z to lose its x";
    EXPECT_NEAR(turned.y, 1.0f, 1e-6f) << "expected +X turned 90 degrees about Z to point along +Y";
    EXPECT_EQ(turned.w, 1.0f) << "expected no translation in a rotation matrix";
}

TEST(Quarn_HelperTest, DampenFactorIsZeroWithoutDampeningAndFrameRateIndependent) {
    for (float elapsed : {0.0f, 0.02f, 1.0f, 100.0f}) {
        EXPECT_EQ(Quarn_Helper::DampenFactor(0, elapsed), 0.0f) << "expected 0 without dampening at " << elapsed;
    }
    // The values follow 1 - e^(-dampening * elapsed): a product of 1 gives 1 - 1/e from 1 x 1 as
    // well as from 2 x 0.5.
    EXPECT_FLOAT_EQ(Quarn_Helper::DampenFactor(1, 1), 0.63212055f) << "expected 1 - 1/e";
    EXPECT_FLOAT_EQ(Quarn_Helper::DampenFactor(2, 0.5f), 0.63212055f) << "expected only the product to matter";
    EXPECT_FLOAT_EQ(Quarn_Helper::DampenFactor(1000, 1), 1.0f) << "expected strong dampening to approach 1";

    // Two half steps cover what one whole step covers.
    const float whole = Quarn_Helper::Dampen(0, 100, 3, 0.2f, 0);
    // The first half step covers 1 - e^-0.3 = 25.9 of 100, the second the same share of the
    // remaining 74.1, which is 19.2. Together they make 45.1, the same as 1 - e^-0.6 in one step.
    const float halves = Quarn_Helper::Dampen(Quarn_Helper::Dampen(0, 100, 3, 0.1f, 0), 100, 3, 0.1f, 0);
    EXPECT_NEAR(whole, halves, 1e-3f) << "expected dampening not to depend on how time is split";
}

TEST(Quarn_HelperTest, FloatMoveTowardsAndDampenNeverPassTheTarget) {
    struct Move {
        float current, target, maxDelta, expected;
    };
    // A step longer than the way left lands on the target: from 3 to 1 only 2 remain, so a
    // maxDelta of 5 gives 1, not -2.
    const Move moves[] = {
        {3, 1, 5, 1}, {1, 3, 5, 3}, {0, 10, 2, 2}, {10, 0, 2, 8}, {5, 5, 1, 5}, {-2, -8, 10, -8},
    };
    for (const Move& m : moves) {
        EXPECT_EQ(Quarn_Helper::MoveTowards(m.current, m.target, m.maxDelta), m.expected)
            << "expected MoveTowards(" << m.current << ", " << m.target << ", " << m.maxDelta << ") = "
            << m.expected;
    }

    struct Damp {
        float current, target, dampening, elapsed, minStep;
    };
    // Some min steps would overshoot if not capped: 30 per second over 0.5 s is 15, but only 10
    // remain. Each row has some dampening or min step, which the progress check below relies on.
    const Damp damps[] = {
        {0, 10, 5, 0.02f, 0}, {10, 0, 5, 0.02f, 0}, {0, 10, 50, 1, 0},
        {0, 10, 0, 1, 100},   {10, 0, 1, 0.5f, 30}, {-4, 4, 2, 0.3f, 1},
    };
    for (const Damp& d : damps) {
        const float result = Quarn_Helper::Dampen(d.current, d.target, d.dampening, d.elapsed, d.minStep);
        // Ordering the ends lets one pair of checks serve rising and falling moves; both bounds
        // are inclusive because landing on the target is allowed.
        const float lo = std::min(d.current, d.target);
        const float hi = std::max(d.current, d.target);
        EXPECT_GE(result, lo) << "expected Dampen to stay between current " << d.current << " and target " << d.target;
        EXPECT_LE(result, hi) << "expected Dampen to stay between current " << d.current << " and target " << d.target;
        EXPECT_NE(result, d.current) << "expected Dampen to make progress from " << d.current;
    }
    EXPECT_EQ(Quarn_Helper::Dampen(3, 9, 0, 1, 0), 3.0f) << "expected no dampening and no min step to stay put";
    EXPECT_EQ(Quarn_Helper::Dampen(3, 9, 0, 1, 100), 9.0f) << "expected a large min step to land on the target";
    EXPECT_FLOAT_EQ(Quarn_Helper::Dampen(3, 9, 0, 0.5f, 2), 4.0f) << "expected the min step alone to move 0.5 x 2";
}

TEST(Quarn_HelperTest, RotationMoveTowardsTurnsByAtMostMaxDeltaDegrees) {
    struct Case {
        float from, to, maxDelta, expected;
    };
    // From 10 to 350 the short way is 20 degrees through 0, so a turn of 5 ends at 5; from 350, a
    // turn of 15 reaches 365, read as 5. The row from 40 to 40 has no angle and so no axis, and
    // must still give a valid rotation.
    const Case cases[] = {
        {0, 90, 30, 30},   {0, 90, 200, 90}, {0, 90, 0, 0},
        {10, 350, 5, 5},  // the short way round, through 0
        {350, 10, 15, 5},
        {0, 0.01f, 0.004f, 0.004f},  // small angles keep their precision
        {40, 40, 10, 40},
    };
    for (const Case& c : cases) {
        const Quat result =
            Quarn_Helper::MoveTowards(engine::rotationZ(c.from), engine::rotationZ(c.to), c.maxDelta);
        EXPECT_NEAR(ZDegrees(result), c.expected, 1e-4f)
            << "expected a turn from " << c.from << " towards " << c.to << " by " << c.maxDelta << " to reach "
            << c.expected << " degrees";
    }

    const Quat from = engine::rotationZ(0);
    const Quat to = engine::rotationZ(120);
    // This comparison and the next have no tolerance, so Dampen must give back the very components
    // of its input, not a recomputed near match.
    EXPECT_EQ(Quarn_Helper::Dampen(from, to, 0, 1, 0), from) << "expected no dampening and no min step to stay put";
    EXPECT_EQ(Quarn_Helper::Dampen(from, to, 0, 1, 500), to) << "expected a large min step to land on the target";
    EXPECT_NEAR(ZDegrees(Quarn_Helper::Dampen(from, to, 0, 0.5f, 60)), 30.0f, 1e-4f)
        << "expected the min step alone to turn 0.5 x 60 degrees";
    // DampenFactor(10, 0.1) = 1 - 1/e of the 120 degrees.
    EXPECT_NEAR(ZDegrees(Quarn_Helper::Dampen(from, to, 10, 0.1f, 0)), 120.0f * 0.63212055f, 1e-3f)
        << "expected dampening to cover DampenFactor of the angle";
}

TEST(Quarn_HelperTest, Dampen3MovesAlongTheLineAndStopsAtTheTarget) {
    const Vec3 from(0, 0, 0);
    const Vec3 to(3, 4, 0);
    // The points are 5 apart, so the direction is (0.6, 0.8). With dampening 0 only the min step
    // counts: 0.5 s x 2 = 1 unit along the line, not per axis.
    const Vec3 step = Quarn_Helper::Dampen3(from, to, 0, 0.5f, 2);
    EXPECT_NEAR(step.x, 0.6f, 1e-6f) << "expected a step of length 1 along the direction (0.6, 0.8)";
    EXPECT_NEAR(step.y, 0.8f, 1e-6f) << "expected a step of length 1 along the direction (0.6, 0.8)";
    EXPECT_EQ(Quarn_Helper::Dampen3(from, to, 0, 1, 100), to) << "expected a step past the target to land on it";
    // The distance is 0, so there is no direction to normalise; a NaN from 0 / 0 would compare
    // unequal and fail here.
    EXPECT_EQ(Quarn_Helper::Dampen3(to, to, 5, 1, 1), to) << "expected to stay on the target";
    EXPECT_EQ(Quarn_Helper::Dampen3(from, to, 0, 1, 0), from) << "expected no dampening and no min step to stay put";
    const Vec3 damped = Quarn_Helper::Dampen3(from, to, 1, 1, 0);
    EXPECT_NEAR(glm::length(damped), 5.0f * 0.63212055f, 1e-5f) << "expected DampenFactor of the distance covered";
}

TEST(Quarn_HelperTest, ResizeArrayToGrowsWithNewTAndShrinksThroughRemoveT) {
    std::vector<int> list{7};
    Quarn_Helper::ResizeArrayTo<int>(&list, 4, [](int index) { return index * 10; });
    EXPECT_EQ(list, (std::vector<int>{7, 10, 20, 30})) << "expected newT to receive the current count";

    std::vector<int> removed;
    // Shrinking needs no newT, so an empty one is passed. The recorded values show that removeT
    // sees each element with its value intact.
    Quarn_Helper::ResizeArrayTo<int>(&list, 1, {}, [&](int& v) { removed.push_back(v); });
    EXPECT_EQ(list, (std::vector<int>{7})) << "expected the list cut down from the back";
    EXPECT_EQ(removed, (std::vector<int>{30, 20, 10})) << "expected removeT on each removed element, last first";

    std::vector<std::unique_ptr<int>> owners;
    Quarn_Helper::ResizeArrayTo(&owners, 2);
    ASSERT_EQ(owners.size(), 2u) << "expected two new slots";
    EXPECT_EQ(owners[0], nullptr) << "expected empty values without newT";

    // The cast gives the null pointer a vector type from which the element type can be deduced.
    // Returning at all is the check.
    Quarn_Helper::ResizeArrayTo(static_cast<std::vector<int>*>(nullptr), 3);  // must not crash
}

TEST(Quarn_HelperTest, SwapExchangesArraysWithoutCopying) {
    std::vector<unsigned char> a(4, 1);
    std::vector<unsigned char> b(2, 2);
    // Swapping vectors moves no elements, so an address taken beforehand must turn up in b;
    // copying the bytes would leave them at another address.
    const unsigned char* bufferA = a.data();
    Quarn_Helper::Swap(a, b);
    EXPECT_EQ(b.data(), bufferA) << "expected the buffers exchanged, not copied";
    EXPECT_EQ(a, (std::vector<unsigned char>(2, 2))) << "expected a to hold b's bytes";

    Quarn_Point p(1, 2), q(3, 4);
    Quarn_Helper::Swap(p, q);
    EXPECT_EQ(p, Quarn_Point(3, 4)) << "expected points exchanged";
    EXPECT_EQ(q, Quarn_Point(1, 2)) << "expected points exchanged";
}

}  // namespace
