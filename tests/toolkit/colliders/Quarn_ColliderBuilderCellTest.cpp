// Crossings of single marching cells, and properties that must hold over arbitrary alpha data.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ColliderTestSupport.h"

namespace collider_test {
namespace {

using Edge = Quarn_ColliderBuilder::Edge;
using CellPoint = Quarn_ColliderBuilder::Point;

// Turns a side into one letter, so that a cell's crossings can be compared as a short string such
// as "TRBL".
char SideLetter(Edge edge) {
    switch (edge) {
        case Edge::Left: return 'L';
        case Edge::Right: return 'R';
        case Edge::Bottom: return 'B';
        case Edge::Top: return 'T';
    }
    // Reached only by a value outside the four enumerators. Without a default label, compilers can
    // warn when a new enumerator is not handled.
    return '?';
}

// A crossing lies on a side shared by two cells. What one cell calls its right side is the left
// side of its neighbour, so this maps a crossing's Inner to the Outer it should carry.
Edge Opposite(Edge edge) {
    switch (edge) {
        case Edge::Left: return Edge::Right;
        case Edge::Right: return Edge::Left;
        case Edge::Bottom: return Edge::Top;
        case Edge::Top: return Edge::Bottom;
    }
    return edge;
}

// Midpoint of a side of the cell spanning (0.5, 0.5) to (1.5, 1.5).
Vec2 SideMidpoint(Edge edge) {
    // The cell's corners are the centres of the four pixels of a 2 x 2 image, hence 0.5 and 1.5; a
    // binary crossing sits halfway, at 1.0.
    switch (edge) {
        case Edge::Left: return {0.5f, 1.0f};
        case Edge::Right: return {1.5f, 1.0f};
        case Edge::Bottom: return {1.0f, 0.5f};
        case Edge::Top: return {1.0f, 1.5f};
    }
    return {};
}

// Goes through the sixteen solid and empty combinations of a cell's four corners. Both the
// creation order and the pairing are fixed, because they decide where an outline starts and which
// way it runs.
TEST_F(ColliderBuilderTest, CellCrossingsFollowTheFixedOrderAndPairing) {
    struct Case {
        const char* solid;  // corners among bl, br, tl, tr
        bool bl, br, tl, tr;
        // Crossings appear in the order top, right, bottom, left, with the sides that have none
        // left out. A solid bl differs from br and tl, so it gives "BL".
        const char* order;
        const char* pairs;
    };
    // The two diagonal cases share the pairing T-L and R-B. With bl and tr solid it cuts off the
    // two empty corners, so the solid ones stay joined; with tl and br solid the same lines cut
    // off the solid corners and part them.
    const std::vector<Case> cases = {
        {"none", 0, 0, 0, 0, "", ""},
        {"all", 1, 1, 1, 1, "", ""},
        {"bl", 1, 0, 0, 0, "BL", "B-L"},
        {"br", 0, 1, 0, 0, "RB", "R-B"},
        {"tl", 0, 0, 1, 0, "TL", "T-L"},
        {"tr", 0, 0, 0, 1, "TR", "T-R"},
        {"bl br", 1, 1, 0, 0, "RL", "R-L"},
        {"tl tr", 0, 0, 1, 1, "RL", "R-L"},
        {"bl tl", 1, 0, 1, 0, "TB", "T-B"},
        {"br tr", 0, 1, 0, 1, "TB", "T-B"},
        {"all but bl", 0, 1, 1, 1, "BL", "B-L"},
        {"all but br", 1, 0, 1, 1, "RB", "R-B"},
        {"all but tl", 1, 1, 0, 1, "TL", "T-L"},
        {"all but tr", 1, 1, 1, 0, "TR", "T-R"},
        {"bl tr", 1, 0, 0, 1, "TRBL", "T-L,R-B"},
        {"tl br", 0, 1, 1, 0, "TRBL", "T-L,R-B"},
    };
    for (const Case& c : cases) {
        AlphaImage image(2, 2);
        image.Set(0, 0, c.bl ? 255 : 0);
        image.Set(1, 0, c.br ? 255 : 0);
        image.Set(0, 1, c.tl ? 255 : 0);
        image.Set(1, 1, c.tr ? 255 : 0);
        Quarn_ColliderBuilder::Calculate(image.data, 2, 2, 0, 2, 0, 2, false, true);
        // The polygon mode starts one column and row early, so the cell over all four pixels is (1, 1).
        const auto* cell = Quarn_ColliderBuilder::GetCell(1, 1);
        ASSERT_NE(cell, nullptr) << "expected the cell over the four pixels, solid " << c.solid;

        std::string order;
        std::string pairs;
        for (int i = 0; i < cell->PointCount; ++i) {
            // A cell's crossings lie next to each other in the shared pool, so PointIndex plus i
            // reaches them for i below PointCount.
            const CellPoint* p = Quarn_ColliderBuilder::CellPointAt(cell->PointIndex + i);
            order += SideLetter(p->Inner);
            EXPECT_EQ(p->Outer, Opposite(p->Inner)) << "expected Outer to be the opposite side, solid " << c.solid;
            EXPECT_TRUE(Near(p->Position, SideMidpoint(p->Inner)))
                << "expected a binary crossing at the side's midpoint, solid " << c.solid;
            // This has to be an ASSERT: the lines below read through Other and would crash on
            // null.
            ASSERT_NE(p->Other, nullptr) << "expected every crossing to have a partner, solid " << c.solid;
            EXPECT_EQ(p->Other->Other, p) << "expected the pairing to be symmetric, solid " << c.solid;
            // Looking only at later crossings lists each pair once. For "TRBL", T finds L and R
            // finds B, while B and L find no later partner, which gives "T-L,R-B".
            for (int j = i + 1; j < cell->PointCount; ++j) {
                if (p->Other == Quarn_ColliderBuilder::CellPointAt(cell->PointIndex + j)) {
                    if (!pairs.empty()) pairs += ",";
                    pairs += std::string(1, SideLetter(p->Inner)) + "-" + SideLetter(p->Other->Inner);
                }
            }
        }
        EXPECT_EQ(order, c.order) << "expected the crossings in this order, solid " << c.solid;
        EXPECT_EQ(pairs, c.pairs) << "expected these partners within the cell, solid " << c.solid;
    }
}

// Deterministic noise with a solid bias, so that shapes, holes and diagonals all occur.
AlphaImage NoiseImage(int width, int height, std::uint32_t seed) {
    // A linear congruential generator whose unsigned arithmetic wraps by definition, so a seed
    // gives the same image on every platform. The top byte is taken because the low bits of such a
    // generator repeat quickly. Seed 7 starts with the byte 61.
    AlphaImage image(width, height);
    std::uint32_t state = seed;
    for (auto& value : image.data) {
        state = state * 1664525u + 1013904223u;
        value = std::uint8_t(state >> 24);
    }
    return image;
}

// Tracing steps from cell to cell by finding the same crossing on the other side of a shared edge.
// The test visits each crossing and looks for that twin in the neighbour.
TEST_F(ColliderBuilderTest, CrossingOnASharedSideIsCreatedAlikeByBothCells) {
    for (bool binary : {true, false}) {
        const AlphaImage image = NoiseImage(12, 10, 7);
        Quarn_ColliderBuilder::Calculate(image.data, 12, 10, 0, 12, 0, 10, false, binary);
        int checked = 0;
        for (int i = 0; i < Quarn_ColliderBuilder::CellCount(); ++i) {
            const auto* cell = Quarn_ColliderBuilder::CellAt(i);
            for (int k = 0; k < cell->PointCount; ++k) {
                const CellPoint* p = Quarn_ColliderBuilder::CellPointAt(cell->PointIndex + k);
                // Inner tells which side the crossing is on, so a move of one cell in that
                // direction gives the neighbour sharing it.
                int nx = cell->X, ny = cell->Y;
                if (p->Inner == Edge::Left) nx -= 1;
                if (p->Inner == Edge::Right) nx += 1;
                if (p->Inner == Edge::Bottom) ny -= 1;
                if (p->Inner == Edge::Top) ny += 1;
                const auto* neighbour = Quarn_ColliderBuilder::GetCell(nx, ny);
                // The outermost samples lie outside the closed block and count as empty, so no
                // crossing faces out of the grid and the neighbour must exist.
                ASSERT_NE(neighbour, nullptr) << "expected the polygon mode's border cells to be crossing-free";
                int twins = 0;
                for (int m = 0; m < neighbour->PointCount; ++m) {
                    const CellPoint* q = Quarn_ColliderBuilder::CellPointAt(neighbour->PointIndex + m);
                    if (q->Inner != p->Outer) continue;
                    ++twins;
                    // Compared exactly, without a tolerance: both cells interpolate between the
                    // same two samples, and the seams between blocks depend on equal results.
                    EXPECT_EQ(q->Position.x, p->Position.x) << "expected the twin at the same x, binary " << binary;
                    EXPECT_EQ(q->Position.y, p->Position.y) << "expected the twin at the same y, binary " << binary;
                }
                EXPECT_EQ(twins, 1) << "expected exactly one twin across the side, binary " << binary;
                ++checked;
            }
        }
        // Guards against the loops passing because they had nothing to check.
        EXPECT_GT(checked, 50) << "expected the noise image to produce many crossings";

        // Tracing comes after the cell checks because it uses up the crossings.
        const int count = Quarn_ColliderBuilder::TraceOutlines(Form::Polygon, 0.9f);
        EXPECT_GT(count, 3) << "expected several outlines from noise, binary " << binary;
        for (int i = 0; i < count; ++i) {
            EXPECT_TRUE(Quarn_ColliderBuilder::GetOutline(i).Closed)
                << "expected every polygon-mode outline to close inside its block, binary " << binary;
        }
    }
}

// Cuts noise into blocks of 4 and traces them one by one. A chain that leaves its block must stop
// exactly where the chain of the adjoining block begins, or the colliders would have gaps.
TEST_F(ColliderBuilderTest, OpenEdgeChainsEndOnlyAtSeamsWhereTheNeighboursChainEnds) {
    constexpr int kWidth = 13, kHeight = 10, kBlock = 4;
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        const AlphaImage image = NoiseImage(kWidth, kHeight, seed);
        // Counts chain ends by position. Exact floats work as keys because binary crossings lie on
        // multiples of one half.
        std::map<std::pair<float, float>, int> ends;
        int closedChains = 0;
        for (int by = 0; by < kHeight; by += kBlock) {
            for (int bx = 0; bx < kWidth; bx += kBlock) {
                // The last column of blocks is clipped to x 12 to 13 and the last row to y 8 to
                // 10, so narrow blocks are covered too.
                const Block block{bx, std::min(bx + kBlock, kWidth), by, std::min(by + kBlock, kHeight)};
                for (const Traced& chain : Trace(image, block, Form::Edge, true, 0.9f)) {
                    ASSERT_GE(chain.points.size(), 2u) << "expected chains of at least two points";
                    if (chain.closed) {
                        ++closedChains;
                        continue;
                    }
                    for (const Vec2& end : {chain.points.front(), chain.points.back()}) {
                        // A cut block ends at the centre of the first pixel beyond it. The block
                        // from 0 to 4 ends at 4.5, where the next one starts, and 12.5 is the seam
                        // before the one-pixel column.
                        const bool onVerticalSeam = end.x == 4.5f || end.x == 8.5f || end.x == 12.5f;
                        const bool onHorizontalSeam = end.y == 4.5f || end.y == 8.5f;
                        EXPECT_TRUE(onVerticalSeam || onHorizontalSeam)
                            << "expected an open chain to end on a block seam, got (" << end.x << ", " << end.y
                            << "), seed " << seed;
                        ++ends[{end.x, end.y}];
                    }
                }
            }
        }
        EXPECT_FALSE(ends.empty()) << "expected noise to cross the seams, seed " << seed;
        EXPECT_GT(closedChains, 0) << "expected some chains to close within a block, seed " << seed;
        for (const auto& [point, count] : ends) {
            // One end comes from either side of the seam. A count of 1 would be a gap, a higher
            // one a doubled chain.
            EXPECT_EQ(count, 2) << "expected exactly two chain ends at seam point (" << point.first << ", "
                                << point.second << "), seed " << seed;
        }
    }
}

}  // namespace
}  // namespace collider_test
