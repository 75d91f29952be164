// Quads: their size, where a cut falls for each shape and irregularity, and which side each half
// takes.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "toolkit/splitting/Quarn_Quad.h"

namespace {

// Checks how a quad is measured and how it is divided in two. Rect builds upright quads whose
// corners are inclusive pixel positions, so a width of 200 ends at x = 199 and has a side length
// of 199. Split then fills two halves, which are compared with exact corners when there is no
// irregularity, and with a permitted band over many draws when there is some.
Quarn_Quad Rect(int width, int height) {
    Quarn_Quad q;
    q.BL = {0, 0};
    q.BR = {width - 1, 0};
    q.TL = {0, height - 1};
    q.TR = {width - 1, height - 1};
    return q;
}

std::string Str(const Quarn_Point& p) {
    // Appended piece by piece: GCC 12 at -O3 takes "(" + std::string for an overlapping copy.
    std::string s = "(";
    s += std::to_string(p.X);
    s += ", ";
    s += std::to_string(p.Y);
    s += ")";
    return s;
}

class QuadTest : public ::testing::Test {
protected:
    // Reseeding before every test gives each one the same random sequence, whichever tests ran
    // before it.
    void SetUp() override { engine::Random::seed(7); }
};

}  // namespace

TEST_F(QuadTest, SizeIsTheAreaOfTheCornersBoundingBox) {
    Quarn_Quad q;
    // The corners are skewed on purpose: BL gives the lowest y, BR the highest x, and TL both the
    // lowest x and the highest y. A size taken from a single side would not match.
    q.BL = {2, 1};
    q.BR = {9, 3};
    q.TL = {0, 7};
    q.TR = {8, 5};
    q.CalculateSize();
    // Size multiplies coordinate differences, not pixel counts: (7 - 1) x (9 - 0) = 54.
    EXPECT_EQ(q.Size, 6 * 9) << "y spans 1..7 and x spans 0..9";
}

TEST_F(QuadTest, WithoutIrregularityCutsAtHalfTheSideRoundedTowardsZero) {
    struct Case {
        const char* what;
        int width, height;
        // Expected halves: first, then second.
        Quarn_Point firstBL, firstBR, firstTL, firstTR;
        Quarn_Point secondBL, secondBR, secondTL, secondTR;
    };
    // The cut is half the side length, truncated: 199 / 2 gives 99, 99 / 2 gives 49, and 30 / 2
    // gives 15. Both halves include the cut coordinate, so they share that edge.
    const Case cases[] = {
        // Wider than tall: across the top and bottom sides, left part first.
        {"200 x 100", 200, 100, {0, 0}, {99, 0}, {0, 99}, {99, 99}, {99, 0}, {199, 0}, {99, 99}, {199, 99}},
        // Square: across the left and right sides, upper part first.
        {"100 x 100", 100, 100, {0, 49}, {99, 49}, {0, 99}, {99, 99}, {0, 0}, {99, 0}, {0, 49}, {99, 49}},
        // Taller than wide: the same.
        {"10 x 31", 10, 31, {0, 15}, {9, 15}, {0, 30}, {9, 30}, {0, 0}, {9, 0}, {0, 15}, {9, 15}},
    };
    for (const Case& c : cases) {
        Quarn_Quad first, second;
        Rect(c.width, c.height).Split(first, second, 0.0f);
        EXPECT_EQ(first.BL, c.firstBL) << c.what << ": first BL " << Str(first.BL);
        EXPECT_EQ(first.BR, c.firstBR) << c.what << ": first BR " << Str(first.BR);
        EXPECT_EQ(first.TL, c.firstTL) << c.what << ": first TL " << Str(first.TL);
        EXPECT_EQ(first.TR, c.firstTR) << c.what << ": first TR " << Str(first.TR);
        EXPECT_EQ(second.BL, c.secondBL) << c.what << ": second BL " << Str(second.BL);
        EXPECT_EQ(second.BR, c.secondBR) << c.what << ": second BR " << Str(second.BR);
        EXPECT_EQ(second.TL, c.secondTL) << c.what << ": second TL " << Str(second.TL);
        EXPECT_EQ(second.TR, c.secondTR) << c.what << ": second TR " << Str(second.TR);
        // Recalculating on copies shows whether Split had already filled in Size; a stale value in
        // a half would differ from its copy.
        Quarn_Quad expectFirst = first, expectSecond = second;
        expectFirst.CalculateSize();
        expectSecond.CalculateSize();
        EXPECT_EQ(first.Size, expectFirst.Size) << c.what << ": the halves' sizes are calculated";
        EXPECT_EQ(second.Size, expectSecond.Size) << c.what << ": the halves' sizes are calculated";
        EXPECT_GT(first.Size, 0) << c.what << ": a real half";
    }
}

TEST_F(QuadTest, CutPointsStayWithinTheirIrregularityBand) {
    struct Case {
        float irregularity;
        int lowest, highest;  // range of the cut's x on a 201-wide quad (side length 200)
    };
    // The band is the side length times 0.5 plus or minus the irregularity: for 0.25 that is 200 x
    // 0.25 = 50 up to 200 x 0.75 = 150.
    const Case cases[] = {{0.0f, 100, 100}, {0.25f, 50, 150}, {0.5f, 0, 200}};
    for (const Case& c : cases) {
        // Both start values lie outside the possible range, so the first draw replaces them.
        int seenLow = 1000, seenHigh = -1;
        bool slanted = false;
        for (int i = 0; i < 400; ++i) {
            Quarn_Quad first, second;
            // The quad is wider than tall, so the cut runs from the top side to the bottom side
            // and its ends are the first half's TR and BR.
            Rect(201, 50).Split(first, second, c.irregularity);
            ASSERT_GE(first.TR.X, c.lowest) << "irregularity " << c.irregularity << ": top cut inside its band";
            ASSERT_LE(first.TR.X, c.highest) << "irregularity " << c.irregularity << ": top cut inside its band";
            ASSERT_GE(first.BR.X, c.lowest) << "irregularity " << c.irregularity << ": bottom cut inside its band";
            ASSERT_LE(first.BR.X, c.highest) << "irregularity " << c.irregularity << ": bottom cut inside its band";
            ASSERT_EQ(second.TL, first.TR) << "the halves share the top cut point";
            ASSERT_EQ(second.BL, first.BR) << "the halves share the bottom cut point";
            seenLow = std::min({seenLow, first.TR.X, first.BR.X});
            seenHigh = std::max({seenHigh, first.TR.X, first.BR.X});
            slanted = slanted || first.TR.X != first.BR.X;
        }
        // Staying inside the band is not enough, since a cut fixed at the middle would pass too.
        // For 0.25 the draws must go below 75 and above 125, for 0.5 below 50 and above 150.
        // Without irregularity every cut is at 100, so there is no spread to ask for.
        if (c.irregularity > 0.0f) {
            EXPECT_LT(seenLow, 100 - (c.highest - 100) / 2) << "irregularity " << c.irregularity << ": cuts reach well left";
            EXPECT_GT(seenHigh, 100 + (c.highest - 100) / 2) << "irregularity " << c.irregularity << ": cuts reach well right";
            EXPECT_TRUE(slanted) << "irregularity " << c.irregularity << ": the two cut points are drawn apart";
        }
    }
}
