// The split builder: ordering, the counts sent, clone order and what clones copy, crops and their
// placement, blur, recycling of groups, runs that are not open, and motion carried into pieces.
#include <algorithm>
#include <string>
#include <vector>

#include "SplittingFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "toolkit/splitting/Quarn_ImpartVelocity.h"

using namespace splittest;

namespace {

using GroupPool = Quarn_ClassPool<Quarn_SplitGroup>;

// Runs the static split builder by hand on small images made of solid boxes. A run is opened with
// BeginSplitting, filled through Group, and closed with EndSplitting, which orders the groups,
// turns them into pieces and returns them to the pool. Results are read from Pieces(), from the
// pieces' alpha buffers and from the records that SplitLog collects. The open run, its groups and
// the pool are state shared through the builder and pool classes, so the order of these calls
// matters.
class SplitBuilderTest : public SplittingFixture {
protected:
    /// Adds every pixel of [x0, x1) × [y0, y1) to a new group of the open run.
    static Quarn_SplitGroup* Group(const Box& b) {
        Quarn_SplitGroup* g = Quarn_SplitBuilder::CreateGroup();
        // Without an open run there is no group to fill, and the null is passed on to the caller.
        if (g == nullptr) return nullptr;
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) g->AddPixel(x, y);
        return g;
    }
    static std::vector<std::int32_t> Counts(const std::vector<SplitRecord>& journal, std::size_t k) {
        return k < journal.size() ? journal[k].counts : std::vector<std::int32_t>{};
    }
};

// Three islands of 50, 400 and 120 pixels, created in that order.
const Box Small{0, 0, 10, 5};
// Columns 10 and 11 before this box and 32 and 33 after it stay empty, so the three islands do not
// touch.
const Box Large{12, 0, 32, 20};
const Box Medium{34, 0, 46, 10};

}  // namespace

TEST_F(SplitBuilderTest, OrdersGroupsSendsTheirCountsAndClonesFromTheLastGroupDown) {
    struct Case {
        Quarn_SplitOrder order;
        std::vector<std::int32_t> counts;
    };
    // The creation order 50, 400, 120 is neither ascending nor descending, so the three orders
    // give three different lists and a sort that did nothing would show up.
    const Case cases[] = {
        {Quarn_SplitOrder::KeepLargest, {400, 120, 50}},
        {Quarn_SplitOrder::KeepSmallest, {50, 120, 400}},
        {Quarn_SplitOrder::Default, {50, 400, 120}},
    };
    for (const Case& c : cases) {
        const std::string what = "order " + std::to_string(static_cast<int>(c.order));
        Quarn_DestructibleSprite* d = MakeSplittable(Boxes(48, 22, {Small, Large, Medium}));
        Quarn_SplitBuilder::BeginSplitting(d);
        Group(Small);
        Group(Large);
        Group(Medium);
        Quarn_SplitBuilder::EndSplitting(c.order, false);

        ASSERT_EQ(SplitLog::Journal.size(), 3u) << what << ": every piece told once";
        // Journal position and piece index run in opposite directions: entry 0 has index 2, entry
        // 1 has index 1, and entry 2 has index 0, which is the existing object.
        for (std::size_t k = 0; k < 3; ++k) {
            const SplitRecord& r = SplitLog::Journal[k];
            EXPECT_EQ(r.index, 2 - static_cast<int>(k)) << what << ": pieces are made from the last group down";
            EXPECT_EQ(r.isClone, r.index > 0) << what << ": only index 0 is the existing object";
            // Every record carries the complete list, so any piece can look up its own count, or
            // another's, by index.
            EXPECT_EQ(r.counts, c.counts) << what << ": counts of all pieces in the ordered order";
        }
        EXPECT_EQ(SplitLog::Journal[2].object, "Rock") << what << ": the existing object is handled last";
        // What remains in the existing object depends on the order: 400 pixels with KeepLargest,
        // but 50 with KeepSmallest or Default.
        EXPECT_EQ(d->SolidPixelCount(), c.counts[0]) << what << ": the existing object keeps the first group";
        ASSERT_EQ(SplitLog::Created.size(), 2u) << what << ": two clones";
        std::vector<int> cloneCounts;
        for (Quarn_Destructible* p : Pieces())
            if (p != d) cloneCounts.push_back(p->SolidPixelCount());
        std::vector<int> expected(c.counts.begin() + 1, c.counts.end());
        // Both lists are sorted before the comparison because the order in which Pieces() returns
        // the clones is not part of what is checked.
        std::sort(cloneCounts.begin(), cloneCounts.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(cloneCounts, expected) << what << ": the clones hold the other groups";
        Reset();
    }
}

TEST_F(SplitBuilderTest, ClonesAreCopiedFromTheUnsplitObjectWithoutItsAlphaData) {
    Quarn_DestructibleSprite* d = MakeSplittable(Boxes(48, 22, {Small, Large, Medium}));
    // A value set on this object alone, so that finding it on a clone shows that the field was
    // copied.
    d->MinSplitPixels = 7;
    Quarn_SplitBuilder::BeginSplitting(d);
    Group(Small);
    Group(Large);
    Group(Medium);
    Quarn_SplitBuilder::EndSplitting(Quarn_SplitOrder::Default, false);

    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 3u) << "two clones beside the existing object";
    for (Quarn_Destructible* p : pieces) {
        if (p == d) continue;
        auto* log = p->getComponent<SplitLog>();
        ASSERT_NE(log, nullptr) << "the clone carries the object's other components";
        // The size has to be recorded at the moment of creation. By the time the run has ended the
        // clone holds its own crop, so looking at its buffer now would not show what it was copied
        // with.
        EXPECT_EQ(log->alphaBytesAtCreation, 0u) << "the alpha data was detached while cloning";
        EXPECT_EQ(p->MinSplitPixels, 7) << "saved fields are copied";
        EXPECT_EQ(p->object().parent(), d->object().parent()) << "same parent";
    }
    // In creation order Small is the first group and stays with the existing object; its box is 10
    // x 5, which gives the 50.
    EXPECT_EQ(d->AlphaWidth() * d->AlphaHeight(), 50) << "the existing object got its data back, then its crop";
}

TEST_F(SplitBuilderTest, PiecesAreCropsPlacedWhereTheirGroupsWere) {
    engine::SceneObject* parent = scene().createObject("Parent");
    Quarn_DestructibleSprite* d = MakeSplittable(Boxes(20, 12, {{2, 3, 6, 5}, {15, 9, 16, 10}}));
    d->object().setParent(parent, false);
    // A local position other than zero makes a clone that was placed at the origin, or had its
    // parent's offset applied again, stand out.
    d->object().transform().setLocalPosition({4.0f, -2.0f, 0.0f});
    // The object's own data is handed back at full size, so only its origin changes. The crops
    // must add to this origin and not replace it.
    d->SubsetAlphaWith(d->AlphaData(), 20, 12, 10, 20);  // the object already lies at (10, 20) of its original
    Quarn_SplitBuilder::BeginSplitting(d);
    Group({2, 3, 6, 5});
    Group({15, 9, 16, 10});
    Quarn_SplitBuilder::EndSplitting(Quarn_SplitOrder::Default, false);

    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u) << "one clone";
    Quarn_Destructible* dot = pieces[0] == d ? pieces[1] : pieces[0];
    // The box offset (2, 3) is added to the origin (10, 20), giving (12, 23). The box ends are
    // exclusive, so x from 2 to 6 is a width of 4 and y from 3 to 5 a height of 2.
    EXPECT_EQ((std::vector<int>{d->AlphaX(), d->AlphaY(), d->AlphaWidth(), d->AlphaHeight()}),
              (std::vector<int>{12, 23, 4, 2}))
        << "the 4 x 2 group is cropped to its box, its origin moved by the box offset";
    // Here the offset is (15, 9), so the origin becomes (25, 29). A single pixel has equal lowest
    // and highest coordinates, and the size must still come out as 1, not 0.
    EXPECT_EQ((std::vector<int>{dot->AlphaX(), dot->AlphaY(), dot->AlphaWidth(), dot->AlphaHeight()}),
              (std::vector<int>{25, 29, 1, 1}))
        << "a one-pixel group gives a 1 x 1 buffer at that pixel";
    EXPECT_EQ(dot->FastGetAlpha(0, 0), 255) << "holding the pixel's alpha";
    EXPECT_EQ(dot->object().parent(), parent) << "the clone is made under the same parent";
    EXPECT_EQ(dot->object().transform().localPosition(), engine::Vec3(4.0f, -2.0f, 0.0f))
        << "with the same local placement";
}

TEST_F(SplitBuilderTest, PixelsOutsideTheGroupAreTransparentInItsPiece) {
    // Group A's box encloses group B and a pixel that belongs to no group.
    Image image = Boxes(9, 9, {{0, 0, 9, 1}, {0, 0, 1, 9}, {0, 8, 9, 9}, {3, 3, 5, 5}, {6, 6, 7, 7, 90}});
    Quarn_DestructibleSprite* d = MakeSplittable(image);
    Quarn_SplitBuilder::BeginSplitting(d);
    Quarn_SplitGroup* a = Group({0, 0, 9, 1});
    // Both loops start at 1 so that the corners (0, 0) and (0, 8) are added once. The count is 9
    // for the first row, 8 for the column and 8 for the last row: 25.
    for (int y = 1; y < 9; ++y) a->AddPixel(0, y);
    for (int x = 1; x < 9; ++x) a->AddPixel(x, 8);
    Group({3, 3, 5, 5});
    Quarn_SplitBuilder::EndSplitting(Quarn_SplitOrder::Default, false);

    ASSERT_EQ(d->AlphaWidth(), 9) << "group A keeps the whole box";
    EXPECT_EQ(d->FastGetAlpha(3, 3), 0) << "group B's pixels are not copied into A's piece";
    // This pixel has alpha 90 in the source image, so a plain copy of the box would bring it
    // along; 0 shows that the piece is built from the group's entries.
    EXPECT_EQ(d->FastGetAlpha(6, 6), 0) << "an ungrouped pixel is not copied either";
    EXPECT_EQ(d->FastGetAlpha(0, 5), 255) << "A's own pixels are";
    EXPECT_EQ(d->SolidPixelCount(), 25) << "exactly A's 25 pixels";
}

TEST_F(SplitBuilderTest, APixelAddedTwiceKeepsTheAlphaItWasFirstAddedWith) {
    Quarn_DestructibleSprite* d = MakeSplittable(Boxes(4, 1, {{0, 0, 4, 1}}));
    Quarn_SplitBuilder::BeginSplitting(d);
    Quarn_SplitGroup* g = Quarn_SplitBuilder::CreateGroup();
    for (int x = 0; x < 4; ++x) g->AddPixel(x, 0, static_cast<std::uint8_t>(10 + x));
    // The group now holds six entries for four pixels. Written from the back, pixel 2 gets 98 and
    // pixel 1 gets 99 first, and then the original entries overwrite them with 12 and 11. Writing
    // from the front would leave 99 and 98 in the result.
    g->AddPixel(1, 0, std::uint8_t{99});
    g->AddPixel(2, 0, std::uint8_t{98});
    Quarn_SplitBuilder::EndSplitting(Quarn_SplitOrder::Default, false);
    ASSERT_EQ(d->AlphaWidth(), 4) << "the group's box";
    EXPECT_EQ(d->AlphaData(), (std::vector<std::uint8_t>{10, 11, 12, 13}))
        << "pixels are written from the last entry to the first, so the first entry wins";
}

TEST_F(SplitBuilderTest, BlurDoublesTheSharpnessOfEverySpritePieceOncePerSplit) {
    Quarn_DestructibleSprite* d = MakeSplittable(Boxes(12, 3, {{0, 0, 3, 3}, {8, 0, 12, 3}}));
    Quarn_SplitBuilder::BeginSplitting(d);
    Group({0, 0, 3, 3});
    Group({8, 0, 12, 3});
    Quarn_SplitBuilder::EndSplitting(Quarn_SplitOrder::Default, true);

    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u) << "one clone";
    // The expected 2 also fixes when the clone is copied: taken after the existing object had been
    // doubled, it would start at 2 and end at 4.
    for (Quarn_Destructible* p : pieces)
        EXPECT_FLOAT_EQ(static_cast<Quarn_DestructibleSprite*>(p)->Sharpness, 2.0f)
            << p->object().name() << ": doubled once, the clone from the unsplit value";
    // Neighbours beyond the edge of the crop count as 0 while the divisor stays 9, so a corner
    // gets 4 x 255 / 9 = 113 in whole numbers.
    EXPECT_EQ(d->FastGetAlpha(0, 0), 4 * 255 / 9) << "the 3 x 3 crop is box-blurred: a corner sees 4 of 9 pixels";
    EXPECT_EQ(d->FastGetAlpha(1, 1), 255) << "the centre sees all 9";

    Quarn_SplitBuilder::BeginSplitting(d);
    // Coordinates now refer to the cropped 3 x 3 buffer, not to the original 12 x 3 image. One
    // group makes no clone, yet the piece is still blurred and its sharpness doubled.
    Group({0, 0, 3, 3});
    Quarn_SplitBuilder::EndSplitting(Quarn_SplitOrder::Default, true);
    EXPECT_FLOAT_EQ(d->Sharpness, 4.0f) << "doubled again by the next split";
}

TEST_F(SplitBuilderTest, ARunWithoutGroupsDestroysTheObject) {
    Quarn_DestructibleSprite* d = MakeSplittable(Boxes(4, 4, {{0, 0, 4, 4}}));
    Quarn_SplitBuilder::BeginSplitting(d);
    Quarn_SplitBuilder::EndSplitting(Quarn_SplitOrder::KeepLargest, false);
    // The object is only marked for destruction at this point, so it can still be asked about its
    // state.
    EXPECT_TRUE(d->object().destroyPending()) << "no group left: the object goes";
    EXPECT_TRUE(SplitLog::Journal.empty()) << "nothing is told about a split";
}

TEST_F(SplitBuilderTest, OutsideARunNoGroupIsHandedOutAndEndingOnlyRecycles) {
    EXPECT_EQ(Quarn_SplitBuilder::CreateGroup(), nullptr) << "no run open: no group";
    Quarn_SplitBuilder::BeginSplitting(nullptr);
    EXPECT_EQ(Quarn_SplitBuilder::CreateGroup(), nullptr) << "an absent object opens no run";

    Quarn_DestructibleSprite* d = MakeSplittable(Boxes(6, 2, {{0, 0, 2, 2}, {4, 0, 6, 2}}));
    Quarn_SplitBuilder::BeginSplitting(d);
    Group({0, 0, 2, 2});
    Group({4, 0, 6, 2});
    Quarn_SplitBuilder::EndSplitting(Quarn_SplitOrder::Default, false);
    ASSERT_EQ(Pieces().size(), 2u) << "a run splits";
    // The completed run has left its own records; clearing them means that anything found later
    // comes from the stray EndSplitting.
    SplitLog::Journal.clear();

    EXPECT_EQ(Quarn_SplitBuilder::CreateGroup(), nullptr) << "the run is closed after EndSplitting";
    // The count is taken after the run has parked its groups, so a second recycling of the same
    // groups would raise it.
    const int parked = GroupPool::Count();
    Quarn_SplitBuilder::EndSplitting(Quarn_SplitOrder::Default, false);
    EXPECT_EQ(Pieces().size(), 2u) << "ending outside a run makes no piece";
    EXPECT_FALSE(d->object().destroyPending()) << "and destroys nothing";
    EXPECT_TRUE(SplitLog::Journal.empty()) << "and sends nothing";
    EXPECT_EQ(GroupPool::Count(), parked) << "the pool is unchanged";
}

TEST_F(SplitBuilderTest, DiscardedAndFinishedGroupsGoBackToThePoolEmpty) {
    Quarn_DestructibleSprite* d = MakeSplittable(Boxes(48, 22, {Small, Large, Medium}));
    Quarn_SplitBuilder::BeginSplitting(d);
    // The pointers are kept to compare identities later. Discarding moves a group to the pool and
    // does not delete it, which is why the same address can turn up again in the next run.
    Quarn_SplitGroup* small = Group(Small);
    Group(Large);
    Quarn_SplitGroup* medium = Group(Medium);
    // With a limit of 100 the 50-pixel group goes, while 400 and 120 stay.
    Quarn_SplitBuilder::DiscardTinyBits(100);
    ASSERT_EQ(Quarn_SplitBuilder::Groups.size(), 2u) << "the 50-pixel group is dropped";
    EXPECT_EQ(Quarn_SplitBuilder::Groups[0]->Count, 400) << "the rest keep their order";
    EXPECT_EQ(Quarn_SplitBuilder::Groups[1].get(), medium) << "the rest keep their order";
    // The exact counts in this test need a pool that is empty when the test starts.
    EXPECT_EQ(GroupPool::Count(), 1) << "the dropped group is parked";

    Quarn_SplitBuilder::EndSplitting(Quarn_SplitOrder::Default, false);
    EXPECT_TRUE(Quarn_SplitBuilder::Groups.empty()) << "no group stays after the run";
    // One group was parked by the discard and two more by the end of the run.
    EXPECT_EQ(GroupPool::Count(), 3) << "every group is parked";

    Quarn_SplitBuilder::BeginSplitting(d);
    std::vector<Quarn_SplitGroup*> reused;
    // Three requests match the three parked groups, so the pool is drained exactly and nothing new
    // has to be made.
    for (int k = 0; k < 3; ++k) reused.push_back(Quarn_SplitBuilder::CreateGroup());
    EXPECT_EQ(GroupPool::Count(), 0) << "the next run takes them back before making new ones";
    // The search covers all three because the order in which the pool hands groups out is left
    // open.
    EXPECT_NE(std::find(reused.begin(), reused.end(), small), reused.end()) << "the same group objects are reused";
    for (Quarn_SplitGroup* g : reused) {
        EXPECT_EQ(g->Count, 0) << "a reused group comes back empty";
        EXPECT_TRUE(g->Indices.empty() && g->Alphas.empty()) << "with empty lists";
    }
}

TEST_F(SplitBuilderTest, BeginningANewRunRecyclesTheGroupsOfAnUnfinishedOne) {
    Quarn_DestructibleSprite* d = MakeSplittable(Boxes(8, 8, {{0, 0, 8, 8}}));
    Quarn_SplitBuilder::BeginSplitting(d);
    Group({0, 0, 8, 8});
    Group({0, 0, 2, 2});
    // The first run was never ended, so its two groups are still listed when the second one
    // begins. They must be parked here, or they would be split along with the new run's groups.
    Quarn_SplitBuilder::BeginSplitting(d);
    EXPECT_TRUE(Quarn_SplitBuilder::Groups.empty()) << "the new run starts without groups";
    EXPECT_EQ(GroupPool::Count(), 2) << "the old ones are parked";
    EXPECT_EQ(Quarn_SplitBuilder::AlphaTexWidth, 8) << "texture size of the object being split";
}

TEST_F(SplitBuilderTest, PiecesKeepTheMotionOfTheWhole) {
    engine::Physics::install();
    // Gravity and, below, angular drag are removed so that the frame before the split leaves the
    // set velocities as they are.
    engine::Physics::settings().gravity = {0.0f, 0.0f};
    Quarn_DestructibleSprite* d = MakeSplittable(Boxes(30, 10, {{0, 0, 10, 10}, {20, 0, 30, 10}}));
    auto* body = d->object().addComponent<engine::RigidBody>();
    d->object().addComponent<engine::BoxCollider>();
    d->object().addComponent<Quarn_ImpartVelocity>();
    body->setVelocity({3.0f, -1.0f});
    body->setAngularDrag(0.0f);
    body->setAngularVelocity(45.0f);
    frame(0.02f);

    // Unlike the tests above, this one does not open a run itself: the split comes from the
    // object's own handling of a change to its pixels.
    Stamped(d);
    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u) << "the object split in two";
    for (Quarn_Destructible* p : pieces) {
        auto* b = p->getComponent<engine::RigidBody>();
        ASSERT_NE(b, nullptr) << p->object().name() << ": every piece has a body";
        EXPECT_NEAR(b->velocity().x, 3.0f, 1e-3f) << p->object().name() << ": moves on with the whole";
        EXPECT_NEAR(b->velocity().y, -1.0f, 1e-3f) << p->object().name() << ": moves on with the whole";
        EXPECT_NEAR(b->angularVelocity(), 45.0f, 1e-2f) << p->object().name() << ": turns on with the whole";
    }
}
