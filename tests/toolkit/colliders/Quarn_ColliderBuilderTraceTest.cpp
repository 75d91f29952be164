// Outlines traced from whole blocks: exact points and order, block modes, seams, graded crossings.
#include <string>
#include <vector>

#include "ColliderTestSupport.h"

namespace collider_test {
namespace {

const char* FormName(Form form) { return form == Form::Polygon ? "polygon" : "edge"; }

// Samples sit at pixel centres, and a full sample next to an empty one crosses halfway, on the
// pixel's side. Pixel (2, 1) gives (2.5, 1), (3, 1.5), (2.5, 2), (2, 1.5). Pixels (0, 0) and (3,
// 2) touch the image border, so they also show that samples outside the data count as empty.
TEST_F(ColliderBuilderTest, SinglePixelGivesTheMidpointsOfItsSides) {
    struct Case {
        int x, y;
        Form form;
        bool binary;
    };
    // Graded mode must agree with binary here, since 255 against 0 also interpolates to exactly
    // one half.
    const std::vector<Case> cases = {
        {2, 1, Form::Polygon, true}, {2, 1, Form::Edge, true},   {0, 0, Form::Polygon, true},
        {0, 0, Form::Edge, true},    {3, 2, Form::Polygon, true}, {3, 2, Form::Edge, true},
        {1, 1, Form::Polygon, false}, {1, 1, Form::Edge, false},
    };
    for (const Case& c : cases) {
        AlphaImage image(4, 3);
        image.Set(c.x, c.y, 255);
        const auto outlines = TraceWhole(image, c.form, c.binary, 0.9f);
        const std::string where = std::string(FormName(c.form)) + " form, pixel (" + std::to_string(c.x) + ", " +
                                  std::to_string(c.y) + ")" + (c.binary ? " binary" : " graded");
        // This has to stop the test on failure, because the checks below index the first outline.
        ASSERT_EQ(outlines.size(), 1u) << "expected one outline, " << where;

        const float x = float(c.x), y = float(c.y);
        // Counter-clockwise, starting from the bottom side. The right-angle turns have cosine 0,
        // so detail 0.9 keeps all four points.
        std::vector<Vec2> expected = {{x + 0.5f, y}, {x + 1, y + 0.5f}, {x + 0.5f, y + 1}, {x, y + 0.5f}};
        // A chain for an edge collider comes back to its first point.
        if (c.form == Form::Edge) expected.push_back(expected.front());
        EXPECT_TRUE(SamePoints(outlines[0].points, expected))
            << "expected " << Describe(expected) << "got " << Describe(outlines[0].points) << ", " << where;
        EXPECT_TRUE(outlines[0].closed) << "expected the outline to be closed, " << where;
    }
}

TEST_F(ColliderBuilderTest, FullPolygonBlockCutsCornersAndWeldsRuns) {
    struct Case {
        const char* name;
        int imageWidth, imageHeight;
        Block block;
        float detail;
        std::vector<Vec2> expected;
    };
    // Each corner is cut by joining the midpoints of the two outer sides of its pixel, such as
    // (3.5, 0) to (4, 0.5). The point (0, 1.5) lies on a straight run but remains, because the
    // passes keep the last two points of the list.
    const std::vector<Vec2> block4x3 = {{0.5f, 0}, {3.5f, 0}, {4, 0.5f},  {4, 2.5f},   {3.5f, 3},
                                        {0.5f, 3}, {0, 2.5f}, {0, 1.5f}, {0, 0.5f}};
    // At detail 0 the anchor (0.5, 0) first drops (3.5, 0) and (4, 0.5). At (4, 2.5) the direction
    // from the anchor is (3.5, 2.5) and the next step is (-0.5, 0.5); their product is -0.5, so
    // that point stays and becomes the new anchor. From there (3.5, 3) and (0.5, 3) go, while (0,
    // 2.5) is an exact right angle and stays.
    const std::vector<Case> cases = {
        {"4x3 keeping every turn", 4, 3, {0, 4, 0, 3}, 1.0f, block4x3},
        {"4x3 at the default detail", 4, 3, {0, 4, 0, 3}, 0.9f, block4x3},
        {"4x3 dropping turns under 90 degrees", 4, 3, {0, 4, 0, 3}, 0.0f,
         {{0.5f, 0}, {4, 2.5f}, {0, 2.5f}, {0, 1.5f}, {0, 0.5f}}},
        {"first block of a wider image reads only its own pixels", 6, 3, {0, 4, 0, 3}, 1.0f, block4x3},
        {"narrow last block, 2 pixels", 6, 3, {4, 6, 0, 3}, 1.0f,
         {{4.5f, 0}, {5.5f, 0}, {6, 0.5f}, {6, 2.5f}, {5.5f, 3}, {4.5f, 3}, {4, 2.5f}, {4, 1.5f}, {4, 0.5f}}},
        {"narrow last block, 1 pixel", 5, 3, {4, 5, 0, 3}, 1.0f,
         {{4.5f, 0}, {5, 0.5f}, {5, 2.5f}, {4.5f, 3}, {4, 2.5f}, {4, 1.5f}, {4, 0.5f}}},
    };
    for (const Case& c : cases) {
        // The whole image is solid, so pixels beyond the block would push the outline past the
        // block's side if they were read.
        AlphaImage image(c.imageWidth, c.imageHeight, 255);
        const auto outlines = Trace(image, c.block, Form::Polygon, true, c.detail);
        ASSERT_EQ(outlines.size(), 1u) << "expected one closed path: " << c.name;
        EXPECT_TRUE(SamePoints(outlines[0].points, c.expected))
            << "expected " << Describe(c.expected) << "got " << Describe(outlines[0].points) << ": " << c.name;
        EXPECT_TRUE(outlines[0].closed) << "expected the path to be closed: " << c.name;
    }
}

// In edge form a block's cells reach as far as the first samples of the next block, and the next
// block starts at those same samples. For blocks split at x = 4 both chains therefore end at x =
// 4.5, the centre of pixel column 4, and no line is drawn along the seam itself.
TEST_F(ColliderBuilderTest, EdgeChainsOfNeighbouringBlocksMeetAtTheSeam) {
    struct Case {
        const char* name;
        int imageWidth, imageHeight;
        Block first, second;
        Vec2 seamA, seamB;
    };
    const std::vector<Case> cases = {
        {"side by side", 8, 3, {0, 4, 0, 3}, {4, 8, 0, 3}, {4.5f, 3}, {4.5f, 0}},
        {"stacked", 3, 8, {0, 3, 0, 4}, {0, 3, 4, 8}, {0, 4.5f}, {3, 4.5f}},
        {"narrow second block", 5, 3, {0, 4, 0, 3}, {4, 5, 0, 3}, {4.5f, 3}, {4.5f, 0}},
    };
    for (const Case& c : cases) {
        AlphaImage image(c.imageWidth, c.imageHeight, 255);
        for (Block block : {c.first, c.second}) {
            const auto chains = Trace(image, block, Form::Edge, true, 0.9f);
            ASSERT_EQ(chains.size(), 1u) << "expected one chain per block: " << c.name;
            const auto& points = chains[0].points;
            EXPECT_FALSE(chains[0].closed) << "expected an open chain: " << c.name;
            // The two blocks run through the seam in opposite directions, so either end may come
            // first.
            const bool endsOnSeam = (Near(points.front(), c.seamA) && Near(points.back(), c.seamB)) ||
                                    (Near(points.front(), c.seamB) && Near(points.back(), c.seamA));
            EXPECT_TRUE(endsOnSeam) << "expected the chain to end at the shared seam points, got "
                                    << Describe(points) << ": " << c.name;
        }
    }

    // The whole chain of the first block, side by side: around the outer border only.
    AlphaImage image(8, 3, 255);
    const auto chains = Trace(image, Block{0, 4, 0, 3}, Form::Edge, true, 1.0f);
    // Nothing connects the two ends at x = 4.5, which is what keeps the seam open. The left side
    // has no middle point here because it is not at the end of the list, whereas (3.5, 0) survives
    // as the last point but one.
    const std::vector<Vec2> expected = {{4.5f, 3}, {0.5f, 3}, {0, 2.5f}, {0, 0.5f}, {0.5f, 0}, {3.5f, 0}, {4.5f, 0}};
    ASSERT_EQ(chains.size(), 1u) << "expected one chain";
    EXPECT_TRUE(SamePoints(chains[0].points, expected))
        << "expected " << Describe(expected) << "got " << Describe(chains[0].points);
}

// Where two full pixels touch only at a corner, the cell between them is ambiguous. Up and to the
// right it is filled, adding a diamond of 0.5 to the two pixel diamonds of 0.5 each, 1.5 in total.
// Up and to the left it is split, leaving two separate outlines of 0.5.
TEST_F(ColliderBuilderTest, DiagonalNeighboursJoinOnlyUpAndToTheRight) {
    struct Case {
        const char* name;
        int ax, ay, bx, by;
        std::vector<float> areas;
    };
    const std::vector<Case> cases = {
        {"second pixel up and to the right", 1, 1, 2, 2, {1.5f}},
        {"second pixel up and to the left", 2, 1, 1, 2, {0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        for (Form form : {Form::Polygon, Form::Edge}) {
            AlphaImage image(4, 4);
            image.Set(c.ax, c.ay, 255);
            image.Set(c.bx, c.by, 255);
            const auto outlines = TraceWhole(image, form, true, 0.9f);
            // The counts must match before the loop, which uses the same index for the outlines
            // and the expected areas.
            ASSERT_EQ(outlines.size(), c.areas.size()) << "expected the outline count, " << FormName(form) << ": " << c.name;
            for (std::size_t i = 0; i < outlines.size(); ++i) {
                EXPECT_TRUE(outlines[i].closed) << "expected closed outlines, " << FormName(form) << ": " << c.name;
                EXPECT_NEAR(SignedArea(outlines[i].points), c.areas[i], 1e-5)
                    << "expected a counter-clockwise outline of this area, " << FormName(form) << ": " << c.name
                    << " " << Describe(outlines[i].points);
            }
            if (c.areas.size() == 2) {
                // The edge form repeats its first point at the end, hence one more entry for the
                // same diamond.
                const std::size_t perPixel = form == Form::Polygon ? 4 : 5;
                EXPECT_EQ(outlines[0].points.size(), perPixel) << "expected a 4-point outline, " << FormName(form);
                EXPECT_EQ(outlines[1].points.size(), perPixel) << "expected a 4-point outline, " << FormName(form);
            }
        }
    }
}

// The border encloses 25 less four corner triangles of 0.125, which is 24.5. The 45-degree cuts
// have cosine 0.707 and so survive detail 0.9; dropping them would change this area. Only the size
// of each area is compared, so the winding of the hole is left open.
TEST_F(ColliderBuilderTest, HoleIsAnOutlineOfItsOwn) {
    AlphaImage image(5, 5, 255);
    image.Set(2, 2, 0);
    for (Form form : {Form::Polygon, Form::Edge}) {
        const auto outlines = TraceWhole(image, form, true, 0.9f);
        ASSERT_EQ(outlines.size(), 2u) << "expected the border and the hole, " << FormName(form);
        EXPECT_NEAR(std::abs(SignedArea(outlines[0].points)), 24.5f, 1e-4)
            << "expected the border first, around the block less its cut corners, " << FormName(form);
        EXPECT_NEAR(std::abs(SignedArea(outlines[1].points)), 0.5f, 1e-5)
            << "expected the hole as a diamond around the empty pixel, " << FormName(form);
        EXPECT_TRUE(outlines[0].closed && outlines[1].closed) << "expected both closed, " << FormName(form);
    }
}

// The crossing lies where the value falls to one half, at (solid - 127.5) / (solid - other) of the
// way from the solid centre. For 200 and 100 that is 72.5 / 100 = 0.725. In binary mode the same
// pair becomes 255 and 0, which gives 0.5.
TEST_F(ColliderBuilderTest, GradedCrossingsInterpolateAtOneHalf) {
    struct Case {
        std::uint8_t solid, other;
        bool vertical;  // the second sample lies above instead of to the right
        bool binary;
        float offset;   // distance of the crossing from the solid sample's centre
    };
    const std::vector<Case> cases = {
        {255, 0, false, false, 0.5f},
        {128, 0, false, false, 0.00390625f},  // (128/255 - 0.5) / (128/255)
        {255, 64, false, false, 0.66753927f},  // 127.5 / 191
        {200, 100, false, false, 0.725f},
        {128, 127, false, false, 0.5f},
        {128, 0, true, false, 0.00390625f},
        {255, 64, true, false, 0.66753927f},
        {128, 0, false, true, 0.5f},  // binary snaps both samples first
        {200, 100, true, true, 0.5f},
    };
    for (const Case& c : cases) {
        AlphaImage image(4, 4);
        image.Set(1, 1, c.solid);
        image.Set(c.vertical ? 1 : 2, c.vertical ? 2 : 1, c.other);
        // Read the crossings themselves: welding would merge the tiny outline of a faint pixel.
        Quarn_ColliderBuilder::Calculate(image.data, 4, 4, 0, 4, 0, 4, false, c.binary);
        const std::string what = "solid " + std::to_string(c.solid) + ", other " + std::to_string(c.other) +
                                 (c.vertical ? " above" : " right") + (c.binary ? " binary" : " graded");
        // The solid pixel (1, 1) has its centre at (1.5, 1.5), and the offset is added along the
        // axis that leads to the other sample.
        const Vec2 expected = c.vertical ? Vec2(1.5f, 1.5f + c.offset) : Vec2(1.5f + c.offset, 1.5f);
        int found = 0;
        std::vector<Vec2> all;
        for (int i = 0; i < Quarn_ColliderBuilder::CellPointCount(); ++i) {
            const Vec2 p = Quarn_ColliderBuilder::CellPointAt(i)->Position;
            all.push_back(p);
            // The tolerance must stay well below 0.0039, the distance of a faint pixel's crossings
            // from its centre, or crossings on its other sides would be counted too.
            if (Near(p, expected, 3e-5f)) ++found;
        }
        // Both cells sharing the side create the crossing.
        EXPECT_EQ(found, 2) << "expected two crossings at (" << expected.x << ", " << expected.y << "), got "
                            << Describe(all) << ", " << what;
    }
}

// A trace uses up the crossings that Calculate prepared, so every trace needs its own Calculate
// before it. Skipping it yields zero outlines, not the earlier result.
TEST_F(ColliderBuilderTest, TracingConsumesTheWorkspaceUntilTheNextCalculate) {
    AlphaImage image(4, 3);
    image.Set(1, 1, 255);
    for (Form form : {Form::Polygon, Form::Edge}) {
        Quarn_ColliderBuilder::Calculate(image.data, 4, 3, 0, 4, 0, 3, form == Form::Edge, true);
        ASSERT_EQ(Quarn_ColliderBuilder::TraceOutlines(form, 0.9f), 1) << "expected one outline, " << FormName(form);
        const auto first = Quarn_ColliderBuilder::GetOutline(0);
        // The points are copied now because the second trace empties the outline store.
        const std::vector<Vec2> firstPoints(first.Points.begin(), first.Points.end());

        EXPECT_EQ(Quarn_ColliderBuilder::TraceOutlines(form, 0.9f), 0)
            << "expected a second trace without Calculate to find nothing, " << FormName(form);
        EXPECT_EQ(Quarn_ColliderBuilder::OutlineCount(), 0) << "expected the outline store emptied, " << FormName(form);
        // With a count of 0, index 0 is already out of range, and asking for it must give an empty
        // outline.
        EXPECT_TRUE(Quarn_ColliderBuilder::GetOutline(0).Points.empty())
            << "expected an empty outline past the count, " << FormName(form);

        const auto again = TraceWhole(image, form, true, 0.9f);
        ASSERT_EQ(again.size(), 1u) << "expected a new Calculate to reuse the pools from scratch, " << FormName(form);
        EXPECT_TRUE(SamePoints(again[0].points, firstPoints))
            << "expected the same outline after reuse, " << FormName(form);
    }
}

// Unusable input must end in an empty workspace and a count of 0. Data that is too short is
// rejected as a whole: 5 solid bytes for a 4x3 image give no partial outline.
TEST_F(ColliderBuilderTest, MissingOrEmptyInputTracesNothing) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
        int width, height;
        Block block;
    };
    // Twelve bytes are exactly 4 x 3, so in the cases using them only the size or the block is at
    // fault.
    const std::vector<std::uint8_t> solid(12, 255);
    const std::vector<Case> cases = {
        {"no data", {}, 4, 3, {0, 4, 0, 3}},
        {"data shorter than its size", std::vector<std::uint8_t>(5, 255), 4, 3, {0, 4, 0, 3}},
        {"negative size", solid, -4, 3, {0, 4, 0, 3}},
        {"transparent data", std::vector<std::uint8_t>(12, 0), 4, 3, {0, 4, 0, 3}},
        {"block outside the data", solid, 4, 3, {8, 12, 0, 3}},
        {"empty block", solid, 4, 3, {2, 2, 0, 3}},
        {"inverted block", solid, 4, 3, {4, 0, 3, 0}},
    };
    for (const Case& c : cases) {
        for (Form form : {Form::Polygon, Form::Edge}) {
            Quarn_ColliderBuilder::Calculate(c.data, c.width, c.height, c.block.xMin, c.block.xMax, c.block.yMin,
                                             c.block.yMax, form == Form::Edge, true);
            // Crossings are counted before tracing, so this checks the result of Calculate alone.
            EXPECT_EQ(Quarn_ColliderBuilder::CellPointCount(), 0) << "expected no crossings, " << FormName(form) << ": " << c.name;
            EXPECT_EQ(Quarn_ColliderBuilder::TraceOutlines(form, 0.9f), 0)
                << "expected no outlines, " << FormName(form) << ": " << c.name;
        }
    }
}

// Without cut edges the range starts one cell before the block and is two cells longer than it, so
// 64 pixels give 66 cells. With cut edges only a block at 0 gets the extra cell in front: [0, 64)
// covers cells -1 to 63 and [64, 128) covers 64 to 127, so neighbours neither overlap nor leave a
// gap.
TEST_F(ColliderBuilderTest, BlockModesChooseTheirCellRange) {
    struct Case {
        Block block;
        bool cutEdges;
        int xMin, yMin, width, height;
    };
    const std::vector<Case> cases = {
        {{0, 64, 0, 64}, false, -1, -1, 66, 66},
        {{0, 64, 0, 64}, true, -1, -1, 65, 65},
        {{64, 128, 0, 64}, true, 64, -1, 64, 65},
        {{64, 128, 64, 128}, true, 64, 64, 64, 64},
        {{128, 130, 0, 64}, false, 127, -1, 4, 66},
        {{128, 130, 0, 64}, true, 128, -1, 2, 65},
    };
    // A width of 130 leaves a last block only two pixels wide, which covers the narrow ranges.
    AlphaImage image(130, 128, 255);
    for (const Case& c : cases) {
        Quarn_ColliderBuilder::Calculate(image.data, image.width, image.height, c.block.xMin, c.block.xMax, c.block.yMin,
                                         c.block.yMax, c.cutEdges, true);
        const std::string what = "block x [" + std::to_string(c.block.xMin) + ", " + std::to_string(c.block.xMax) +
                                 ") y [" + std::to_string(c.block.yMin) + ", " + std::to_string(c.block.yMax) +
                                 ") cutEdges " + std::to_string(c.cutEdges);
        EXPECT_EQ(Quarn_ColliderBuilder::XMin(), c.xMin) << "expected the first cell column, " << what;
        EXPECT_EQ(Quarn_ColliderBuilder::YMin(), c.yMin) << "expected the first cell row, " << what;
        EXPECT_EQ(Quarn_ColliderBuilder::Width(), c.width) << "expected the cell columns, " << what;
        EXPECT_EQ(Quarn_ColliderBuilder::Height(), c.height) << "expected the cell rows, " << what;
        // The index of the last cell used below is valid only if this count holds.
        ASSERT_EQ(Quarn_ColliderBuilder::CellCount(), c.width * c.height) << "expected one cell per column and row, " << what;
        const auto* last = Quarn_ColliderBuilder::CellAt(c.width * c.height - 1);
        // Cell coordinates count from the start of the range, not of the image: for x [64, 128)
        // with cut edges the last X is 63, not 127.
        EXPECT_EQ(last->X, c.width - 1) << "expected row-major cells ending at the last column, " << what;
        EXPECT_EQ(last->Y, c.height - 1) << "expected row-major cells ending at the last row, " << what;
        // Column and row have to be checked separately, since in row-major order a column equal to
        // the width would otherwise land on the first cell of the next row.
        EXPECT_EQ(Quarn_ColliderBuilder::GetCell(c.width, 0), nullptr) << "expected no cell past the range, " << what;
    }
}

}  // namespace
}  // namespace collider_test
