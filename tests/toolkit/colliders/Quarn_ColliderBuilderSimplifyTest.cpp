// The passes over a traced list: loop trimming, welding of straight runs, dropping of small turns.
#include <vector>

#include "ColliderTestSupport.h"

namespace collider_test {
namespace {

// Puts hand-made positions into the traced list, using crossings from an emptied workspace.
void FillTracedList(const std::vector<Vec2>& positions) {
    // Empty data yields no crossings and starts the point pool over, so a case never builds on
    // points handed out for the case before it.
    Quarn_ColliderBuilder::Calculate({}, 0, 0, 0, 0, 0, 0, false, true);
    auto& list = Quarn_ColliderBuilder::TracedEdges();
    // The list belongs to the builder and is shared by all cases, so leftovers from an earlier
    // pass would end up in front of the new points.
    list.Clear();
    for (const Vec2& position : positions) {
        auto* point = Quarn_ColliderBuilder::GetNextCellPoint();
        point->Position = position;
        list.AddLast(point);
    }
}

// Reading has to leave the list intact: the staircase test takes the raw trace this way and then
// trims and welds that same list.
std::vector<Vec2> TracedPositions() { return Quarn_ColliderBuilder::ExtractTracedEdges(); }

struct PassCase {
    const char* name;
    std::vector<Vec2> input;
    float detail;  // used by OptimizeEdges only
    std::vector<Vec2> expected;
};

// TrimLoop compares the first entry with the last and removes the last when they match, provided
// there are at least three entries. The x offsets 5e-6 and 2e-5 bracket the tolerance from both
// sides.
TEST_F(ColliderBuilderTest, TrimLoopDropsOnlyARepeatedEndPoint) {
    const std::vector<PassCase> cases = {
        {"closed loop", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, 0, {{0, 0}, {1, 0}, {1, 1}}},
        {"three entries", {{0, 0}, {1, 0}, {0, 0}}, 0, {{0, 0}, {1, 0}}},
        {"two equal entries are too few", {{0, 0}, {0, 0}}, 0, {{0, 0}, {0, 0}}},
        {"open chain", {{0, 0}, {1, 0}, {1, 1}}, 0, {{0, 0}, {1, 0}, {1, 1}}},
        {"ends within the equality tolerance", {{0, 0}, {1, 0}, {1, 1}, {5e-6f, 0}}, 0, {{0, 0}, {1, 0}, {1, 1}}},
        {"ends just beyond the tolerance", {{0, 0}, {1, 0}, {1, 1}, {2e-5f, 0}}, 0,
         {{0, 0}, {1, 0}, {1, 1}, {2e-5f, 0}}},
    };
    for (const PassCase& c : cases) {
        FillTracedList(c.input);
        Quarn_ColliderBuilder::TrimLoop();
        EXPECT_TRUE(SamePoints(TracedPositions(), c.expected))
            << "expected " << Describe(c.expected) << "got " << Describe(TracedPositions()) << ": " << c.name;
    }
}

// A point goes when the step into it and the step out of it are nearly the same vector. In the
// drift case, (1, 0) and (1, 0.09) differ by 0.09, so the point (1, 0) goes. The next step (1,
// 0.18) is still compared with (1, 0), and 0.18 is too much, so (2, 0.09) stays.
TEST_F(ColliderBuilderTest, WeldLinesDropsMiddlePointsOfEqualSteps) {
    const std::vector<PassCase> cases = {
        {"fewer than three points", {{0, 0}, {1, 0}}, 0, {{0, 0}, {1, 0}}},
        {"last two points are kept", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0, {{0, 0}, {2, 0}, {3, 0}}},
        {"a long run shrinks to its ends", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}}, 0,
         {{0, 0}, {4, 0}, {4, 1}}},
        {"a turn keeps its corner", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {3, 3}}, 0,
         {{0, 0}, {2, 0}, {2, 3}, {3, 3}}},
        {"steps differing by less than 0.1 count as equal", {{0, 0}, {1, 0}, {2, 0.09f}, {5, 5}}, 0,
         {{0, 0}, {2, 0.09f}, {5, 5}}},
        // The step to compare with stays the one before a removal, so a slow drift is caught.
        {"a removal keeps the earlier step", {{0, 0}, {1, 0}, {2, 0.09f}, {3, 0.27f}, {10, 10}}, 0,
         {{0, 0}, {2, 0.09f}, {3, 0.27f}, {10, 10}}},
        {"zig-zag is left alone", {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}}, 0, {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}}},
    };
    // The pass edits the shared list in place, so it is refilled for each case.
    for (const PassCase& c : cases) {
        FillTracedList(c.input);
        Quarn_ColliderBuilder::WeldLines();
        EXPECT_TRUE(SamePoints(TracedPositions(), c.expected))
            << "expected " << Describe(c.expected) << "got " << Describe(TracedPositions()) << ": " << c.name;
    }
}

TEST_F(ColliderBuilderTest, OptimizeEdgesDropsTurnsSmallerThanDetailAllows) {
    const std::vector<Vec2> square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 1}};
    const std::vector<Vec2> gentle = {{0, 0}, {1, 0}, {2, 0.1f}, {3, 0.3f}, {4, 4}};
    // A right angle has cosine 0, which is not above detail 0 but is above -0.01. That is why the
    // corner (2, 0) disappears only in the negative case.
    const std::vector<PassCase> cases = {
        {"detail 1 keeps everything", gentle, 1.0f, gentle},
        {"detail above 1 keeps everything", gentle, 1.5f, gentle},
        {"two points are left alone", {{0, 0}, {1, 0}}, 0.0f, {{0, 0}, {1, 0}}},
        {"right angles survive detail 0", square, 0.0f, square},
        {"right angles survive the default", square, 0.9f, square},
        {"slightly negative detail drops right angles", square, -0.01f, {{0, 0}, {2, 2}, {0, 2}, {0, 1}}},
        // The anchor stays put after a removal, so the direction is measured from the anchor.
        {"direction is measured from the anchor", gentle, 0.99f, {{0, 0}, {2, 0.1f}, {3, 0.3f}, {4, 4}}},
        {"a zero-length step has no direction", {{0, 0}, {0, 0}, {1, 0}, {2, 2}}, 0.9f,
         {{0, 0}, {0, 0}, {1, 0}, {2, 2}}},
        {"the last two points are kept", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0.9f, {{0, 0}, {2, 0}, {3, 0}}},
    };
    for (const PassCase& c : cases) {
        FillTracedList(c.input);
        Quarn_ColliderBuilder::OptimizeEdges(c.detail);
        EXPECT_TRUE(SamePoints(TracedPositions(), c.expected))
            << "expected " << Describe(c.expected) << "got " << Describe(TracedPositions()) << ": " << c.name;
    }
}

TEST_F(ColliderBuilderTest, DetailOfOneKeepsEveryPointWeldingKept) {
    // A staircase of two-pixel treads: its 45-degree turns go at detail 0.5 but stay at detail 1.
    AlphaImage image(8, 5);
    // Columns 0 and 1 are one pixel high, columns 6 and 7 four pixels, and row 4 stays empty.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y <= x / 2; ++y) image.Set(x, y, 255);
    const auto kept = TraceWhole(image, Form::Polygon, true, 1.0f);
    const auto smoothed = TraceWhole(image, Form::Polygon, true, 0.5f);
    ASSERT_EQ(kept.size(), 1u) << "expected one outline at detail 1";
    ASSERT_EQ(smoothed.size(), 1u) << "expected one outline at detail 0.5";

    // Detail 1 must equal welding alone; rebuild that by hand from the raw trace.
    Quarn_ColliderBuilder::Calculate(image.data, 8, 5, 0, 8, 0, 5, false, true);
    Quarn_ColliderBuilder::Cell* start = nullptr;
    // Tracing needs a cell that has crossings to start from, so take the first one in cell order.
    for (int i = 0; i < Quarn_ColliderBuilder::CellCount() && start == nullptr; ++i) {
        if (Quarn_ColliderBuilder::CellAt(i)->PointCount > 0) start = Quarn_ColliderBuilder::CellAt(i);
    }
    ASSERT_NE(start, nullptr) << "expected a cell with crossings";
    Quarn_ColliderBuilder::TraceEdges(start, Quarn_ColliderBuilder::CellPointAt(start->PointIndex));
    // The raw length has to be taken here, because the two passes below shorten this same list.
    const std::size_t raw = TracedPositions().size();
    // Trimming comes first: WeldLines keeps the last two entries, so a repeated end point would
    // occupy one of those places and change which points survive.
    Quarn_ColliderBuilder::TrimLoop();
    Quarn_ColliderBuilder::WeldLines();
    EXPECT_TRUE(SamePoints(kept[0].points, TracedPositions()))
        << "expected detail 1 to keep every welded point, got " << Describe(kept[0].points);
    EXPECT_LT(kept[0].points.size(), raw) << "expected welding to shorten the raw trace";
    // A 45-degree turn has cosine 0.707, which is above 0.5 but below 1.
    EXPECT_LT(smoothed[0].points.size(), kept[0].points.size()) << "expected detail 0.5 to drop the staircase steps";
    EXPECT_NEAR(SignedArea(kept[0].points), SignedArea(TracedPositions()), 1e-4)
        << "expected welding to keep the enclosed area";
}

}  // namespace
}  // namespace collider_test
