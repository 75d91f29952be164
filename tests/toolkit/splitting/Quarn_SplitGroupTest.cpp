// Pixel groups: the three AddPixel forms against the split builder's texture, and triangle
// rasterisation (rows covered, excluded ends, clipping).
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "SplittingFixture.h"

using namespace splittest;

namespace {

// Fills pixel groups directly and compares the pixels, alphas and box they end up with. The groups
// are local objects, not ones handed out by the builder, but AddPixel still depends on an open
// run: the builder's texture supplies the width for the index, the limits for clipping and the
// alpha when none is given. Each test therefore begins a split on a prepared image before it adds
// anything. Rows and Span turn the flat index list into x values per row for the triangle checks.
class SplitGroupTest : public SplittingFixture {
protected:
    /// Opens a split run on a width × height object whose pixel (x, y) has the alpha x + width × y
    /// (mod 256), so that AddPixel's texture reads can be told apart.
    void OpenRun(int width, int height) {
        Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
        // Position i is x + width x y, so a 16 x 16 image holds every byte value exactly once.
        for (std::size_t i = 0; i < image.data.size(); ++i) image.data[i] = static_cast<std::uint8_t>(i % 256);
        Quarn_SplitBuilder::BeginSplitting(MakeSplittable(image));
    }

    /// Pixels of a group per row: row → the x values added, in order.
    static std::map<int, std::vector<int>> Rows(const Quarn_SplitGroup& g) {
        std::map<int, std::vector<int>> rows;
        // Values are appended and not collected in a set, so a pixel added twice appears twice and
        // a wrong order within a row is noticed.
        for (std::int32_t index : g.Indices)
            rows[index / Quarn_SplitBuilder::AlphaTexWidth].push_back(index % Quarn_SplitBuilder::AlphaTexWidth);
        return rows;
    }

    // Both ends are included, and a first value above the last gives an empty list.
    static std::vector<int> Span(int first, int last) {
        std::vector<int> v;
        for (int x = first; x <= last; ++x) v.push_back(x);
        return v;
    }
};

}  // namespace

TEST_F(SplitGroupTest, AddPixelWithAlphaGrowsTheBoxAndIgnoresPixelsOutsideTheTexture) {
    OpenRun(10, 6);
    Quarn_SplitGroup g;
    g.XMin = g.XMax = g.YMin = g.YMax = 99;  // stale box, as a recycled group has
    // The argument's type picks the form of AddPixel: a byte is taken as the alpha itself, a float
    // as a multiplier for the texture's alpha.
    g.AddPixel(4, 3, std::uint8_t{7});
    EXPECT_EQ((std::vector<int>{g.XMin, g.XMax, g.YMin, g.YMax}), (std::vector<int>{4, 4, 3, 3}))
        << "the first pixel sets the whole box";
    g.AddPixel(1, 5, std::uint8_t{8});
    g.AddPixel(9, 0, std::uint8_t{9});
    // One pixel just past each of the four sides. Without the check on x, (10, 2) would become
    // index 30, which is the valid pixel (0, 3).
    for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 2}, {2, -1}, {10, 2}, {2, 6}})
        g.AddPixel(x, y, std::uint8_t{1});
    g.AddPixel(1, 5, std::uint8_t{8});

    EXPECT_EQ(g.Count, 4) << "pixels outside the 10 x 6 texture are ignored; a repeated pixel counts twice";
    EXPECT_EQ(g.Indices, (std::vector<std::int32_t>{34, 51, 9, 51})) << "index x + 10 y, in the order added";
    EXPECT_EQ(g.Alphas, (std::vector<std::uint8_t>{7, 8, 9, 8})) << "alphas parallel to the indices";
    EXPECT_EQ((std::vector<int>{g.XMin, g.XMax, g.YMin, g.YMax}), (std::vector<int>{1, 9, 0, 5}))
        << "box of the added pixels";
}

TEST_F(SplitGroupTest, AddPixelReadsEveryAlphaByteBackUnchangedFromTheTexture) {
    OpenRun(16, 16);
    Quarn_SplitGroup g;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) g.AddPixel(x, y);
    ASSERT_EQ(g.Count, 256) << "every pixel added";
    // Pixels were added row by row, so entry b is the pixel with alpha b. A conversion that lost a
    // fraction would come back one too low for some bytes.
    for (int b = 0; b < 256; ++b) EXPECT_EQ(g.Alphas[b], b) << "byte " << b << " survives byte → value → byte";
}

TEST_F(SplitGroupTest, AddPixelWithAMultiplierScalesTheTextureAlpha) {
    Image image = Boxes(3, 1, {{0, 0, 1, 1, 255}, {1, 0, 2, 1, 200}, {2, 0, 3, 1, 40}});
    Quarn_SplitBuilder::BeginSplitting(MakeSplittable(image));
    struct Case {
        int x;
        float mul;
        std::uint8_t expected;
    };
    // 255 x 0.5 is 127.5 and is cut to 127, not rounded to 128; 200 x 2 is 400 and is held at 255
    // instead of wrapping round.
    const Case cases[] = {{0, 0.5f, 127}, {0, 1.0f, 255}, {1, 0.0f, 0}, {1, 2.0f, 255}, {2, 1.0f, 40}};
    for (const Case& c : cases) {
        Quarn_SplitGroup g;
        g.AddPixel(c.x, 0, c.mul);
        ASSERT_EQ(g.Count, 1) << "pixel " << c.x << " added";
        EXPECT_EQ(g.Alphas[0], c.expected) << "pixel " << c.x << " × " << c.mul << ", truncated and saturated";
    }
}

TEST_F(SplitGroupTest, TriangleCoversItsRowsWithoutTheRightEndOrTheTopCornerRow) {
    OpenRun(16, 16);
    Quarn_SplitGroup g;
    // The slanted edge lies at x = 9 - y. On row 3 it is at 6, and since the right end is excluded
    // the row holds 0 to 5.
    g.AddTriangle(Quarn_Point(0, 0), Quarn_Point(9, 0), Quarn_Point(0, 9));
    const auto rows = Rows(g);
    ASSERT_EQ(rows.size(), 9u) << "rows 0 to 8; the top corner's row 9 is not added";
    for (int y = 0; y <= 8; ++y) {
        ASSERT_TRUE(rows.count(y)) << "row " << y << " present";
        EXPECT_EQ(rows.at(y), Span(0, 8 - y)) << "row " << y << ": x = 0 .. " << 8 - y << ", the right end excluded";
    }
    EXPECT_EQ(g.Count, 45) << "9 + 8 + ... + 1 pixels";
}

TEST_F(SplitGroupTest, TriangleSplitAtItsMiddleVertexCoversThatRowTwice) {
    OpenRun(16, 16);
    Quarn_SplitGroup g;
    // Corners given in no particular order; the middle vertex (8, 4) is the tip of the long side.
    g.AddTriangle(Quarn_Point(8, 4), Quarn_Point(0, 8), Quarn_Point(0, 0));
    const auto rows = Rows(g);
    // The long side runs along x = 0 and the right edge moves two pixels per row up to the tip: on
    // row 1 it is at 2, leaving 0 and 1; on row 3 it is at 6, leaving 0 to 5. Row 4 is checked
    // separately because it appears twice.
    const std::map<int, std::vector<int>> expected = {
        {1, Span(0, 1)}, {2, Span(0, 3)}, {3, Span(0, 5)}, {5, Span(0, 5)}, {6, Span(0, 3)}, {7, Span(0, 1)}};
    for (const auto& [y, xs] : expected) {
        ASSERT_TRUE(rows.count(y)) << "row " << y << " present";
        EXPECT_EQ(rows.at(y), xs) << "row " << y;
    }
    ASSERT_TRUE(rows.count(4)) << "the middle row is present";
    std::vector<int> twice = Span(0, 7);
    twice.insert(twice.end(), twice.begin(), twice.end());
    EXPECT_EQ(rows.at(4), twice) << "row 4 is added by the upper and the lower part";
    EXPECT_FALSE(rows.count(0)) << "the bottom corner's row is not added";
    EXPECT_FALSE(rows.count(8)) << "the top corner's row is not added";
    // Rows 1 to 3 give 2 + 4 + 6 = 12, rows 5 to 7 the same again, and the middle row 8 twice: 12
    // + 12 + 16 = 40.
    EXPECT_EQ(g.Count, 40) << "every added pixel counted";
}

TEST_F(SplitGroupTest, TrianglesAddNothingWhenFlatAndAreClippedToTheTexture) {
    OpenRun(8, 8);
    Quarn_SplitGroup flat;
    flat.AddTriangle(Quarn_Point(0, 3), Quarn_Point(5, 3), Quarn_Point(9, 3));
    EXPECT_EQ(flat.Count, 0) << "three corners on one row add nothing";

    Quarn_SplitGroup big;
    big.AddTriangle(Quarn_Point(0, 0), Quarn_Point(30, 0), Quarn_Point(0, 30));
    // On row 7 the slanted edge is still at x = 23, so all eight rows are cut off by the texture's
    // side and filled completely.
    EXPECT_EQ(big.Count, 64) << "rows 0..7 reach past x = 7: the texture's 64 pixels, each once";
    std::set<std::int32_t> unique(big.Indices.begin(), big.Indices.end());
    EXPECT_EQ(unique.size(), 64u) << "no pixel outside the texture, none twice";
    EXPECT_EQ((std::vector<int>{big.XMin, big.XMax, big.YMin, big.YMax}), (std::vector<int>{0, 7, 0, 7}))
        << "box clipped to the texture";
    // Entry 9 is the pixel (1, 1), whose alpha is 1 + 8 x 1 = 9.
    EXPECT_EQ(big.Alphas[9], 9) << "alphas read from the texture";
}

TEST_F(SplitGroupTest, TrapezoidRowsFollowTheirEdges) {
    OpenRun(16, 16);
    struct Case {
        const char* what;
        // The row form takes the left and right ends of the first row, the change of each end per
        // row, the first row, the row step and the number of rows.
        float l, r, ls, rs;
        int y, s, c;
        std::map<int, std::vector<int>> rows;
    };
    // A row runs from the left end rounded down to just before the right end rounded up, so 1.5 to
    // 3.2 covers 1 to 3. In the first case the right end goes 4, 4.5, 5, which gives last pixels
    // 3, 4 and 4. In the last case the ends meet at 2 on the third row, which adds nothing.
    const Case cases[] = {
        {"widening upwards", 2.0f, 4.0f, -1.0f, 0.5f, 3, 1, 3, {{3, Span(2, 3)}, {4, Span(1, 4)}, {5, Span(0, 4)}}},
        {"left and right given swapped", 4.0f, 2.0f, 0.5f, -1.0f, 3, 1, 2, {{3, Span(2, 3)}, {4, Span(1, 4)}}},
        {"fractional ends", 1.5f, 3.2f, 0.0f, 0.0f, 9, -1, 2, {{9, Span(1, 3)}, {8, Span(1, 3)}}},
        {"zero width rows", 5.0f, 5.0f, 0.0f, 0.0f, 2, 1, 3, {}},
        {"closing to nothing", 0.0f, 2.0f, 1.0f, 0.0f, 0, 1, 3, {{0, Span(0, 1)}, {1, Span(1, 1)}}},
    };
    for (const Case& c : cases) {
        Quarn_SplitGroup g;
        g.AddTriangle(c.l, c.r, c.ls, c.rs, c.y, c.s, c.c);
        // Whole maps are compared, so an unexpected extra row fails as well as a missing one.
        EXPECT_EQ(Rows(g), c.rows) << c.what;
    }
}

TEST_F(SplitGroupTest, AddToPoolEmptiesTheGroupAndTheNextPixelResetsTheBox) {
    OpenRun(8, 8);
    Quarn_SplitGroup g;
    g.AddPixel(1, 1, std::uint8_t{5});
    g.AddPixel(6, 6, std::uint8_t{5});
    g.AddToPool();
    EXPECT_EQ(g.Count, 0) << "count back to 0";
    EXPECT_TRUE(g.Indices.empty()) << "indices cleared";
    EXPECT_TRUE(g.Alphas.empty()) << "alphas cleared";
    EXPECT_EQ((std::vector<int>{g.XMin, g.XMax, g.YMin, g.YMax}), (std::vector<int>{1, 6, 1, 6}))
        << "the box is left as it was";
    // The stale box spans 1 to 6 and would swallow (3, 2) unnoticed if it were merely grown. The
    // count of 0 marks this pixel as the first, so the box is set afresh.
    g.AddPixel(3, 2, std::uint8_t{5});
    EXPECT_EQ((std::vector<int>{g.XMin, g.XMax, g.YMin, g.YMax}), (std::vector<int>{3, 3, 2, 2}))
        << "the first pixel after reuse starts a new box";
}
