/*
 * Checks integer point arithmetic: scaling by a float, sums, differences and squared distances.
 * The expected values fix how results are rounded and what happens when they exceed 32 bits, so
 * code relying on exact pixel positions keeps getting the same ones.
 */
#include <gtest/gtest.h>

#include "toolkit/core/Quarn_Point.h"

namespace {

TEST(Quarn_PointTest, ScalingTruncatesSinglePrecisionProductsTowardsZero) {
    struct Case {
        Quarn_Point point;
        float factor;
        Quarn_Point expected;
        const char* why;
    };
    // Negative coordinates tell truncation from flooring: -7 x 0.3 = -2.1 must give -2, where
    // flooring would give -3.
    const Case cases[] = {
        {{3, -3}, 0.5f, {1, -1}, "1.5 and -1.5 truncate towards zero"},
        {{-7, 7}, 0.3f, {-2, 2}, "-2.1 and 2.1 truncate towards zero"},
        {{4, 9}, 0.0f, {0, 0}, "a zero factor gives the origin"},
        {{10, -20}, -1.0f, {-10, 20}, "a negative factor flips both signs"},
        // 5/3 in single precision times 3 rounds to exactly 5 as a float (a double product would
        // be 4.99999988 and truncate to 4).
        {{3, -3}, 5.0f / 3.0f, {5, -5}, "the product is taken in single precision"},
    };
    for (const Case& c : cases) {
        const Quarn_Point result = c.point * c.factor;
        EXPECT_EQ(result, c.expected) << "expected (" << c.expected.X << ", " << c.expected.Y << ") for ("
                                      << c.point.X << ", " << c.point.Y << ") x " << c.factor << ": " << c.why
                                      << "; got (" << result.X << ", " << result.Y << ")";
    }
}

TEST(Quarn_PointTest, SumDifferenceAndSquaredDistance) {
    const Quarn_Point a(2, -5);
    const Quarn_Point b(-4, 3);
    EXPECT_EQ(a + b, Quarn_Point(-2, -2)) << "expected the component-wise sum";
    EXPECT_EQ(a - b, Quarn_Point(6, -8)) << "expected the component-wise difference";
    // a - b is (6, -8), so 36 + 64 = 100; the root is not taken.
    EXPECT_EQ(Quarn_Point::DistanceSq(a, b), 100) << "expected 6^2 + 8^2";
    EXPECT_EQ(Quarn_Point::DistanceSq(b, a), 100) << "expected the squared distance to be symmetric";
    EXPECT_EQ(Quarn_Point::DistanceSq(a, a), 0) << "expected 0 from a point to itself";
    EXPECT_EQ(Quarn_Point(), Quarn_Point(0, 0)) << "expected default construction at the origin";
}

// Along one axis a distance of 46340 still fits, its square being 2147395600; from 46341 on the
// square passes 2147483647 and the result can turn negative.
TEST(Quarn_PointTest, SquaredDistanceWrapsIn32BitArithmetic) {
    // 50000^2 = 2500000000 does not fit in int32 and wraps to 2500000000 - 2^32.
    EXPECT_EQ(Quarn_Point::DistanceSq({0, 0}, {50000, 0}), -1794967296)
        << "expected the square to wrap around like 32-bit integer arithmetic";
}

}  // namespace
