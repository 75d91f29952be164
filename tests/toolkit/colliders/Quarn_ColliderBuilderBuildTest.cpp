// The builder's two Build forms: what they write into polygon and edge collider cells, reuse of
// colliders across rebuilds, trimming, and the cells' own upkeep.
#include <string>
#include <vector>

#include "ColliderTestSupport.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "toolkit/colliders/ToolkitColliderTypes.h"

namespace collider_test {
namespace {

using PolygonCell = Quarn_PolygonSpriteCollider::Cell;
using EdgeCell = Quarn_EdgeSpriteCollider::Cell;

// A scene object to carry the colliders, in a fresh scene and physics world.
class ColliderBuildTest : public ColliderBuilderTest {
protected:
    void SetUp() override {
        // Base setup goes first, so the builder's workspace is already empty when the scene and
        // the physics world are rebuilt.
        ColliderBuilderTest::SetUp();
        // Both registrations run before holder is created, so the collider types are known by the
        // time a test adds one to it.
        engine::registerPhysicsTypes();
        registerToolkitColliderTypes();
        engine::Scene::resetAll();
        engine::Physics::reset();
        engine::FrameLoop::reset();
        // The object belongs to the scene that was just reset, which is why the pointer is fetched
        // anew for each test.
        holder = engine::Scene::active().createObject("Colliders");
    }
    void TearDown() override {
        // holder is left dangling by this reset and must not be used after it; the next SetUp
        // assigns it again.
        engine::Scene::resetAll();
        engine::Physics::reset();
        engine::FrameLoop::reset();
        ColliderBuilderTest::TearDown();
    }

    // The builder reads the alpha data until the outlines are traced, so the image is kept here.
    void Calculate(AlphaImage image, bool cutEdges) {
        // Moving the image into the member replaces the buffer an earlier Calculate was given, so
        // the builder has to be pointed at the new data straight away, as the next statement does.
        calculated = std::move(image);
        // Binary sampling is fixed to true here. Crossings then fall halfway between pixel
        // centres, which is what the exact coordinates of PixelOutline rely on.
        Quarn_ColliderBuilder::Calculate(calculated.data, calculated.width, calculated.height, 0, calculated.width,
                                         0, calculated.height, cutEdges, true);
    }
    AlphaImage calculated{0, 0};

    // Destroyed components stay alive until this runs, so a test calls it before checking that a
    // Ref has gone empty.
    static void EndFrame() { engine::Scene::active().endOfFrame(); }

    engine::SceneObject* holder = nullptr;
};

// Opaque pixels at the given positions of a 10 x 6 image, far enough apart to trace separately.
AlphaImage Pixels(const std::vector<std::pair<int, int>>& at) {
    AlphaImage image(10, 6);
    for (auto [x, y] : at) image.Set(x, y, 255);
    return image;
}

// The diamond around one solid pixel, counter-clockwise from its lowest point. Pixel (1, 1) has
// its centre at (1.5, 1.5) and gives (1.5, 1), (2, 1.5), (1.5, 2), (1, 1.5). The starting point
// matters, because SamePoints compares index by index and does not rotate the lists.
std::vector<Vec2> PixelOutline(int x, int y, bool closeChain) {
    const float fx = float(x), fy = float(y);
    std::vector<Vec2> points = {{fx + 0.5f, fy}, {fx + 1, fy + 0.5f}, {fx + 0.5f, fy + 1}, {fx, fy + 0.5f}};
    // Edge chains carry their closing segment as a repeated first point, so a lone pixel has five
    // points there and four as a polygon path.
    if (closeChain) points.push_back(points.front());
    return points;
}

// The pixels are listed as (1, 1), (5, 3), (8, 1), but the paths come back as (1, 1), (8, 1), (5,
// 3): outlines are found by scanning rows from the bottom up, not in the order the pixels were
// set.
TEST_F(ColliderBuildTest, PolygonFormWritesOnePathPerOutlineAndReusesTheCollider) {
    PolygonCell cell;
    Calculate(Pixels({{1, 1}, {5, 3}, {8, 1}}), false);
    // A detail of 1 keeps corners out of the simplification, so the four points of a diamond
    // survive unchanged.
    Quarn_ColliderBuilder::Build(holder, &cell, 1.0f);
    engine::PolygonCollider* collider = cell.Collider.get();
    ASSERT_NE(collider, nullptr) << "expected Build to add a polygon collider to the cell";
    EXPECT_EQ(&collider->object(), holder) << "expected the collider on the given scene object";
    ASSERT_EQ(collider->pathCount(), 3) << "expected one path per pixel";
    EXPECT_TRUE(SamePoints(collider->path(0), PixelOutline(1, 1, false)))
        << "expected path 0 to be the first traced outline, got " << Describe(collider->path(0));
    EXPECT_TRUE(SamePoints(collider->path(1), PixelOutline(8, 1, false)))
        << "expected path 1 to be the outline met next in row-major order, got " << Describe(collider->path(1));
    EXPECT_TRUE(SamePoints(collider->path(2), PixelOutline(5, 3, false)))
        << "expected path 2 to be the pixel of the upper row, got " << Describe(collider->path(2));

    Calculate(Pixels({{4, 2}}), false);
    // Going from three outlines to one checks that path 0 is overwritten and paths 1 and 2 do not
    // linger from the previous build.
    Quarn_ColliderBuilder::Build(holder, &cell, 1.0f);
    EXPECT_EQ(cell.Collider.get(), collider) << "expected the rebuild to reuse the cell's collider";
    ASSERT_EQ(collider->pathCount(), 1) << "expected surplus paths to be dropped";
    EXPECT_TRUE(SamePoints(collider->path(0), PixelOutline(4, 2, false)))
        << "expected path 0 to be replaced, got " << Describe(collider->path(0));
    // The cell's reference alone would not reveal a stray second component, so the object itself
    // is asked as well.
    EXPECT_EQ(holder->getComponents<engine::PolygonCollider>().size(), 1u)
        << "expected no second collider on the object";
}

// Each case first builds a normal collider and then builds again from another workspace state, to
// see whether the cell keeps that collider or lets it go.
TEST_F(ColliderBuildTest, PolygonBlockWithoutOutlinesLosesItsCollider) {
    struct Case {
        const char* name;
        bool recalculate;  // false: a second Build on the consumed workspace
        AlphaImage image;
        bool keepsCollider;
    };
    // The opaque block keeps its collider because samples outside a closed block count as empty,
    // so its border is still an outline. The last case has nothing left to trace, since the first
    // Build used up the workspace.
    const std::vector<Case> cases = {
        {"empty block", true, AlphaImage(10, 6), false},
        {"fully opaque block", true, AlphaImage(10, 6, 255), true},
        {"second Build without Calculate", false, Pixels({{2, 2}}), false},
    };
    for (const Case& c : cases) {
        PolygonCell cell;
        Calculate(Pixels({{2, 2}}), false);
        Quarn_ColliderBuilder::Build(holder, &cell, 1.0f);
        // This second reference keeps watching the component after the cell has cleared its own,
        // which makes the delayed destruction visible below.
        engine::Ref<engine::PolygonCollider> first = cell.Collider;
        ASSERT_TRUE(first) << "expected a collider after the first build, " << c.name;

        if (c.recalculate) Calculate(c.image, false);
        Quarn_ColliderBuilder::Build(holder, &cell, 1.0f);
        if (c.keepsCollider) {
            EXPECT_EQ(cell.Collider.get(), first.get()) << "expected the collider kept, " << c.name;
            EXPECT_EQ(first->pathCount(), 1) << "expected the block's border as the only path, " << c.name;
            continue;
        }
        EXPECT_FALSE(cell.Collider) << "expected the cell's reference cleared, " << c.name;
        ASSERT_TRUE(first) << "expected destruction to wait for the end of the frame, " << c.name;
        // Disabling at once matters because the component lives on until the frame ends and would
        // otherwise still take part in collisions.
        EXPECT_FALSE(first->enabled()) << "expected the dropped collider out of the physics world at once, " << c.name;
        EndFrame();
        EXPECT_FALSE(first) << "expected the dropped collider destroyed at the end of the frame, " << c.name;
    }
}

TEST_F(ColliderBuildTest, MissingObjectOrCellLeavesEverythingAsItWas) {
    Calculate(Pixels({{2, 2}}), false);
    PolygonCell cell;
    // A refused Build has to return before it traces, or the outline calculated above would be
    // gone for the last Build on this workspace.
    Quarn_ColliderBuilder::Build(nullptr, &cell, 1.0f);
    EXPECT_FALSE(cell.Collider) << "expected no collider without a scene object";
    // The cast selects the polygon overload; a bare nullptr would fit the polygon and the edge
    // form equally well and not compile.
    Quarn_ColliderBuilder::Build(holder, static_cast<PolygonCell*>(nullptr), 1.0f);
    EdgeCell edges;
    Quarn_ColliderBuilder::Build(nullptr, &edges, 1.0f);
    EXPECT_TRUE(edges.Colliders.empty()) << "expected no edge collider without a scene object";

    // The workspace was not consumed by the refused calls.
    Quarn_ColliderBuilder::Build(holder, &cell, 1.0f);
    ASSERT_TRUE(cell.Collider) << "expected the workspace still to hold the outline";
    EXPECT_EQ(cell.Collider->pathCount(), 1) << "expected the pixel's outline";

    // A missing destructible leaves an empty workspace, so the following Build empties the cell.
    Quarn_ColliderBuilder::Calculate(static_cast<const Quarn_Destructible*>(nullptr), 0, 10, 0, 6, false, true);
    // The cell holds a live collider at this point, so an empty result here means it was dropped,
    // not that it had never been made.
    Quarn_ColliderBuilder::Build(holder, &cell, 1.0f);
    EXPECT_FALSE(cell.Collider) << "expected a missing destructible to empty the cell";
}

// Goes from three chains to two to none on the same cell, so creation, reuse and trimming are seen
// in one run.
TEST_F(ColliderBuildTest, EdgeFormWritesOneColliderPerChainAndTrimsSurplus) {
    EdgeCell cell;
    Calculate(Pixels({{1, 1}, {5, 3}, {8, 1}}), true);
    Quarn_ColliderBuilder::Build(holder, &cell, 1.0f);
    ASSERT_EQ(cell.Colliders.size(), 3u) << "expected one edge collider per chain";
    // Listed in scan order, the bottom row from left to right and then the upper row, each with
    // its first point repeated at the end.
    const std::vector<std::vector<Vec2>> expected = {PixelOutline(1, 1, true), PixelOutline(8, 1, true),
                                                     PixelOutline(5, 3, true)};
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(cell.Colliders[i]) << "expected collider " << i << " alive";
        EXPECT_EQ(&cell.Colliders[i]->object(), holder) << "expected collider " << i << " on the given object";
        EXPECT_TRUE(SamePoints(cell.Colliders[i]->points(), expected[i]))
            << "expected chain " << i << " to be " << Describe(expected[i]) << "got "
            << Describe(cell.Colliders[i]->points());
    }
    // Entries 0 and 2 are watched through separate references: the first must survive the rebuild
    // with two chains, while the third is beyond the new count and must go.
    engine::Ref<engine::EdgeCollider> kept = cell.Colliders[0];
    engine::Ref<engine::EdgeCollider> dropped = cell.Colliders[2];

    Calculate(Pixels({{2, 4}, {7, 4}}), true);
    Quarn_ColliderBuilder::Build(holder, &cell, 1.0f);
    ASSERT_EQ(cell.Colliders.size(), 2u) << "expected the surplus chain removed";
    EXPECT_EQ(cell.Colliders[0].get(), kept.get()) << "expected collider 0 reused";
    EXPECT_TRUE(SamePoints(cell.Colliders[0]->points(), PixelOutline(2, 4, true)))
        << "expected collider 0 rewritten, got " << Describe(cell.Colliders[0]->points());
    ASSERT_TRUE(dropped) << "expected destruction to wait for the end of the frame";
    EXPECT_FALSE(dropped->enabled()) << "expected the dropped chain out of the physics world at once";

    // With no chain at all the whole list is trimmed, including the entries that the previous
    // rebuild had reused.
    Calculate(AlphaImage(10, 6), true);
    Quarn_ColliderBuilder::Build(holder, &cell, 1.0f);
    EXPECT_TRUE(cell.Colliders.empty()) << "expected an empty block to lose every chain";
    EndFrame();
    EXPECT_TRUE(holder->getComponents<engine::EdgeCollider>().empty())
        << "expected every dropped edge collider destroyed at the end of the frame";
}

// Calls GetCollider directly, without tracing. Index 0 on an empty list and index 1 on a list of
// one both append; a live entry is handed back unchanged.
TEST_F(ColliderBuildTest, EdgeCellGetColliderReplacesDestroyedEntriesAndAppends) {
    EdgeCell cell;
    engine::EdgeCollider* first = cell.GetCollider(holder, 0);
    ASSERT_NE(first, nullptr) << "expected a new collider for index 0 of an empty list";
    EXPECT_EQ(cell.GetCollider(holder, 0), first) << "expected a live entry returned as it is";
    engine::EdgeCollider* second = cell.GetCollider(holder, 1);
    ASSERT_EQ(cell.Colliders.size(), 2u) << "expected index 1 appended";
    EXPECT_NE(second, first) << "expected a distinct collider at index 1";

    engine::Scene::active().destroy(first);
    // The entry reads as empty only after the frame has ended, and that is the state in which it
    // has to be replaced.
    EndFrame();
    engine::EdgeCollider* replaced = cell.GetCollider(holder, 0);
    ASSERT_NE(replaced, nullptr) << "expected a destroyed entry replaced";
    EXPECT_EQ(cell.Colliders.size(), 2u) << "expected the replacement stored at the same index";
    EXPECT_EQ(cell.Colliders[0].get(), replaced) << "expected the replacement at index 0";
    EXPECT_EQ(cell.Colliders[1].get(), second) << "expected index 1 untouched";

    // The two refusals come last, so the size check after them would notice a list grown towards
    // index 5.
    EXPECT_EQ(cell.GetCollider(nullptr, 5), nullptr) << "expected nothing without a scene object";
    EXPECT_EQ(cell.GetCollider(holder, -1), nullptr) << "expected nothing for a negative index";
    EXPECT_EQ(cell.Colliders.size(), 2u) << "expected refused calls to leave the list alone";
}

TEST_F(ColliderBuildTest, CellsApplyTriggerAndMaterialToLiveColliders) {
    engine::PhysicsMaterial material({0.9f, 0.25f});
    const engine::Ref<engine::PhysicsMaterial> shared(&material);

    PolygonCell polygon;
    // A cell that has never been built holds an empty reference, so this call must not reach
    // through it.
    polygon.UpdateColliderSettings(true, shared);  // no collider yet: nothing to do
    Calculate(Pixels({{2, 2}}), false);
    Quarn_ColliderBuilder::Build(holder, &polygon, 1.0f);
    // The settings are applied again because the call made before the build had no collider to
    // change.
    polygon.UpdateColliderSettings(true, shared);
    EXPECT_TRUE(polygon.Collider->isTrigger()) << "expected the polygon collider to become a trigger";
    EXPECT_EQ(polygon.Collider->material().get(), &material) << "expected the shared material set";

    EdgeCell edges;
    Calculate(Pixels({{1, 1}, {6, 1}}), true);
    Quarn_ColliderBuilder::Build(holder, &edges, 1.0f);
    ASSERT_EQ(edges.Colliders.size(), 2u) << "expected two chains";
    // Leaves a dead reference at index 0 in front of a live one, so the update has to skip it and
    // still reach index 1.
    engine::Scene::active().destroy(edges.Colliders[0].get());
    EndFrame();
    edges.UpdateColliderSettings(true, shared);
    ASSERT_TRUE(edges.Colliders[1]) << "expected the second chain alive";
    EXPECT_TRUE(edges.Colliders[1]->isTrigger()) << "expected the live chain to become a trigger";
    EXPECT_EQ(edges.Colliders[1]->material().get(), &material) << "expected the live chain's material set";

    // A null material is a valid setting that clears the previous one; it does not mean that the
    // material is left unchanged.
    polygon.UpdateColliderSettings(false, nullptr);
    EXPECT_FALSE(polygon.Collider->isTrigger()) << "expected the trigger flag cleared again";
    EXPECT_FALSE(polygon.Collider->material()) << "expected the shared material cleared";
}

}  // namespace
}  // namespace collider_test
