// Island detection on a destructible object: what a stamp that leaves one, several or no islands
// does to the object, the ordering choices, faint pixels, and the guard against nested splits.
#include <string>
#include <vector>

#include "SplittingFixture.h"

using namespace splittest;

namespace {

// Adds lookups to the shared fixture. The tests build an object with MakeSplittable, tune its
// splitter, send the stamp message through Stamped and then inspect the surviving pieces.
class SplittableTest : public SplittingFixture {
protected:
    static Quarn_Splittable* Splitter(Quarn_Destructible* d) { return d->getComponent<Quarn_Splittable>(); }

    /// The piece holding pixel (x, y) of the original image as solid, or nullptr.
    Quarn_Destructible* PieceAt(int x, int y) {
        // Pieces() skips objects awaiting destruction, and the 128 limit keeps a faint pixel (102)
        // from counting as held.
        for (Quarn_Destructible* d : Pieces())
            if (PieceAlpha(d, x, y) >= 128) return d;
        return nullptr;
    }
};

/// Runs inside "OnDestructibleSplit": reports a stamp on its own piece, as a receiver that changes
/// the alpha during the split would, and notes whether the guard was up.
class NestedStamp : public engine::Component {
public:
    // Static, because each clone carries its own NestedStamp and the test needs one total over all
    // of them. The fixture's Reset leaves these counters alone, so a test must zero them itself.
    static inline int Seen = 0;
    static inline int SeenWhileBusy = 0;
    void OnDestructibleSplit() {
        ++Seen;
        if (Quarn_Splittable::BusySplitting) ++SeenWhileBusy;
        if (auto* d = getComponent<Quarn_Destructible>()) {
            // Clearing the piece would destroy it if a nested split ran.
            d->AlphaData().assign(d->AlphaData().size(), 0);
            // Goes to the same object, so its own splittable hears a modification while the outer
            // split is still delivering messages. With the alpha already zeroed, a run started
            // here would find no island.
            engine::sendToHierarchy(&object(), "OnAlphaTexModified", Quarn_Rect{});
        }
    }
    static void describe(engine::TypeBuilder<NestedStamp>& t) {
        t.receiver("OnDestructibleSplit", &NestedStamp::OnDestructibleSplit);
    }
};

}  // namespace

TEST_F(SplittableTest, AStampThatLeavesOneIslandChangesNothing) {
    const Image image = Draw({
        "..####..",
        ".######-",
        "..##....",
        "..##-...",
    });
    Quarn_DestructibleSprite* d = MakeSplittable(image);
    SplitLog* log = d->getComponent<SplitLog>();
    // MakeSplittable loads the image through ReplaceAlphaWith after the log is attached, so any
    // replacement counted during set-up is dropped before the stamp.
    log->replaced = 0;
    Stamped(d);

    EXPECT_TRUE(SplitLog::Journal.empty()) << "no split message";
    EXPECT_EQ(log->replaced, 0) << "the alpha data is not replaced";
    // The image has faint pixels at (7, 2) and (4, 0). Comparing the whole buffer shows that they
    // keep their 102 when nothing is split, whereas a real split makes them transparent.
    EXPECT_EQ(d->AlphaData(), image.data) << "alpha data untouched, faint pixels included";
    EXPECT_EQ(d->AlphaWidth(), 8) << "no crop";
    EXPECT_EQ(Pieces().size(), 1u) << "no clone";
    EXPECT_FALSE(Quarn_Splittable::BusySplitting) << "the guard is down again";
}

TEST_F(SplittableTest, TinyIslandsAreDiscardedAndTheObjectCroppedToWhatRemains) {
    // A 25 × 20 island (500 pixels) at (3, 2) and a 5 × 2 crumb (10 pixels) at (34, 30).
    const Image image = Boxes(40, 34, {{3, 2, 28, 22}, {34, 30, 39, 32}});
    Quarn_DestructibleSprite* d = MakeSplittable(image);
    // Lies between the two sizes, so the 10-pixel crumb falls below the minimum and the 500-pixel
    // island stays above it.
    Splitter(d)->MinPixels = 20;
    Stamped(d);

    ASSERT_EQ(Pieces().size(), 1u) << "the crumb gets no object of its own";
    // The box [3, 28) × [2, 22) gives position (3, 2) and size 25 × 20. The position is in
    // original image coordinates, so an unchanged corner means the island has not moved.
    EXPECT_EQ((std::vector<int>{d->AlphaX(), d->AlphaY(), d->AlphaWidth(), d->AlphaHeight()}),
              (std::vector<int>{3, 2, 25, 20}))
        << "cropped to the large island's box, which stays where it was";
    EXPECT_EQ(d->SolidPixelCount(), 500) << "only the large island is left";
    ASSERT_EQ(SplitLog::Journal.size(), 1u) << "the object is still told about the split";
    EXPECT_EQ(SplitLog::Journal[0].counts, std::vector<std::int32_t>{500}) << "one count, the kept island's";
    EXPECT_FALSE(SplitLog::Journal[0].isClone) << "sent to the existing object";
}

TEST_F(SplittableTest, TheOrderDecidesWhichIslandStaysOnTheExistingObject) {
    // A 25 × 20 island and a 20 × 15 island (300 pixels); `largeFirst` puts the large one lower,
    // so that the row-major search from the bottom row meets it first.
    struct Case {
        Quarn_SplitOrder order;
        bool largeFirst;
        int keptCount;
    };
    // Default follows the search order, so its result flips with the layout: 500 when the large
    // island is lower, 300 when the small one is. The two Keep orders must give the same count in
    // both layouts.
    const Case cases[] = {
        {Quarn_SplitOrder::Default, true, 500},     {Quarn_SplitOrder::Default, false, 300},
        {Quarn_SplitOrder::KeepLargest, true, 500}, {Quarn_SplitOrder::KeepLargest, false, 500},
        {Quarn_SplitOrder::KeepSmallest, true, 300}, {Quarn_SplitOrder::KeepSmallest, false, 300},
    };
    for (const Case& c : cases) {
        // The lower island starts at row 0 and the upper one at row 25. The lower one ends at row
        // 20 or 15 (exclusive), so empty rows separate them and the bottom-up search meets them in
        // a known order.
        const Box large = c.largeFirst ? Box{1, 0, 26, 20} : Box{1, 25, 26, 45};
        const Box small = c.largeFirst ? Box{30, 25, 50, 40} : Box{30, 0, 50, 15};
        Quarn_DestructibleSprite* d = MakeSplittable(Boxes(52, 46, {large, small}));
        Splitter(d)->SplitOrder = c.order;
        Stamped(d);

        const std::string what = "order " + std::to_string(static_cast<int>(c.order)) +
                                 (c.largeFirst ? ", large island lower" : ", small island lower");
        const auto pieces = Pieces();
        ASSERT_EQ(pieces.size(), 2u) << what << ": one clone";
        EXPECT_EQ(d->SolidPixelCount(), c.keptCount) << what << ": island kept by the existing object";
        // Picks the clone by comparing pointers, so the check does not depend on the order in
        // which Pieces() lists the two.
        Quarn_Destructible* clone = pieces[0] == d ? pieces[1] : pieces[0];
        // The islands total 500 + 300 = 800 pixels, so the clone must hold whatever the existing
        // object did not keep.
        EXPECT_EQ(clone->SolidPixelCount(), 800 - c.keptCount) << what << ": the clone takes the other island";
        const Box& kept = c.keptCount == 500 ? large : small;
        EXPECT_EQ((std::vector<int>{d->AlphaX(), d->AlphaY()}), (std::vector<int>{kept.x0, kept.y0}))
            << what << ": the kept island stays in place";
        // Clears the scene and the split statics, otherwise the next case would count this case's
        // pieces too.
        Reset();
    }
}

TEST_F(SplittableTest, DiagonalNeighboursBecomeSeparatePiecesOfOnePixel) {
    Quarn_DestructibleSprite* d = MakeSplittable(Draw({
        "....",
        ".#..",
        "..#.",
    }));
    // Each island is a single pixel, so any higher minimum would discard both and destroy the
    // object.
    Splitter(d)->MinPixels = 1;
    Stamped(d);

    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u) << "two islands touching only at a corner";
    for (Quarn_Destructible* p : pieces) {
        EXPECT_EQ(p->AlphaWidth() * p->AlphaHeight(), 1) << p->object().name() << ": a 1 x 1 piece";
        EXPECT_EQ(p->FastGetAlpha(0, 0), 255) << p->object().name() << ": holding its pixel";
    }
    // Text rows run top to bottom but y runs upwards, so the pixel in the last text row is (2, 0)
    // and the other is (1, 1). The search reaches row 0 first.
    EXPECT_EQ((std::vector<int>{d->AlphaX(), d->AlphaY()}), (std::vector<int>{2, 0}))
        << "the existing object keeps the pixel met first, bottom row first";
}

TEST_F(SplittableTest, FaintPixelsAreTransparentInEveryPiece) {
    // Two islands joined only by a faint bridge, with faint pixels inside both bounding boxes.
    const Image image = Draw({
        "######........",
        "#----#........",
        "######--------",
        "........#####.",
        "........#-#-#.",
        "........#####.",
    });
    Quarn_DestructibleSprite* d = MakeSplittable(image);
    // The islands have 14 and 13 solid pixels, so a minimum of 20, as other tests use, would
    // discard both.
    Splitter(d)->MinPixels = 1;
    Stamped(d);

    ASSERT_EQ(Pieces().size(), 2u) << "faint pixels join no island and bridge nothing";
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            int holders = 0;
            for (Quarn_Destructible* p : Pieces()) {
                const std::uint8_t a = PieceAlpha(p, x, y);
                if (image.at(x, y) == 102) {
                    EXPECT_EQ(a, 0) << "faint pixel (" << x << ", " << y << ") is transparent";
                }
                // Counts any non-zero alpha, not just solid values. Zero holders would mean a lost
                // pixel, and two would mean that overlapping data was copied into both pieces.
                if (a != 0) ++holders;
            }
            if (image.at(x, y) == 255) {
                EXPECT_EQ(holders, 1) << "solid pixel (" << x << ", " << y << ") is in one piece";
            }
        }
    }
    // Both lookups must succeed before the pieces are compared, since one nullptr and one real
    // piece would also count as different.
    ASSERT_NE(PieceAt(0, 5), nullptr) << "the upper island is in a piece";
    ASSERT_NE(PieceAt(8, 0), nullptr) << "the lower island is in a piece";
    EXPECT_NE(PieceAt(0, 5), PieceAt(8, 0)) << "the two islands are in different pieces";
}

TEST_F(SplittableTest, AnObjectLeftWithoutIslandsIsDestroyed) {
    struct Case {
        const char* what;
        Image image;
        int minPixels;
    };
    // The last case has islands of 3 × 3 = 9 and 4 × 3 = 12 pixels. Both are under 20, so
    // discarding them leaves nothing for the object to keep.
    const Case cases[] = {
        {"cleared completely", Boxes(6, 6, {}), 20},
        {"only faint pixels", Boxes(6, 6, {{0, 0, 6, 6, 102}}), 20},
        {"two islands, both below the minimum", Boxes(9, 3, {{0, 0, 3, 3}, {5, 0, 9, 3}}), 20},
    };
    for (const Case& c : cases) {
        Quarn_DestructibleSprite* d = MakeSplittable(c.image);
        Splitter(d)->MinPixels = c.minPixels;
        // Taken before the stamp because the object goes away during frame(). The reference can
        // still be tested then, while d must no longer be used.
        engine::Ref<engine::SceneObject> object(&d->object());
        Stamped(d);
        EXPECT_TRUE(object->destroyPending()) << c.what << ": destruction requested";
        frame();
        EXPECT_FALSE(object) << c.what << ": gone at the end of the frame";
        EXPECT_TRUE(SplitLog::Journal.empty()) << c.what << ": no piece is told about a split";
        Reset();
    }
}

TEST_F(SplittableTest, DetectionAloneLeavesTheRunOpenWithOneGroupPerIsland) {
    // The islands have 25, 15 and 1 pixels and are first met at (0, 0), (7, 0) and (9, 4). Row 3
    // is empty above the second box, which keeps the single pixel separate.
    Quarn_DestructibleSprite* d = MakeSplittable(Boxes(12, 5, {{0, 0, 5, 5}, {7, 0, 12, 3}, {9, 4, 10, 5}}));
    ASSERT_TRUE(Splitter(d)->DetectIslands()) << "a destructible to examine";
    ASSERT_EQ(Quarn_SplitBuilder::Groups.size(), 3u) << "one group per island, tiny ones included";
    EXPECT_EQ(Quarn_SplitBuilder::Groups[0]->Count, 25) << "in order of their first pixels";
    EXPECT_EQ(Quarn_SplitBuilder::Groups[1]->Count, 15) << "in order of their first pixels";
    EXPECT_EQ(Quarn_SplitBuilder::Groups[2]->Count, 1) << "in order of their first pixels";
    EXPECT_EQ(Pieces().size(), 1u) << "nothing split yet";
    Quarn_SplitBuilder::EndSplitting(Quarn_SplitOrder::Default, false);
    // The one-pixel group gets a piece as well, since the minimum size plays no part when the run
    // is ended directly.
    EXPECT_EQ(Pieces().size(), 3u) << "the open run ends like any other";

    engine::SceneObject* bare = scene().createObject("Bare");
    EXPECT_FALSE(bare->addComponent<Quarn_Splittable>()->DetectIslands()) << "no destructible: no run";
}

TEST_F(SplittableTest, ASingleSmallIslandIsLeftAlone) {
    // One 2 × 2 island, 4 pixels against a minimum of 20. Unlike two undersized islands, which
    // destroy the object, a lone one is not measured against the minimum.
    Quarn_DestructibleSprite* d = MakeSplittable(Boxes(6, 6, {{1, 1, 3, 3}}));
    Splitter(d)->MinPixels = 20;
    Stamped(d);
    EXPECT_FALSE(d->object().destroyPending()) << "a lone island survives however small";
    EXPECT_EQ(d->AlphaWidth(), 6) << "and is not cropped";
}

TEST_F(SplittableTest, ChangesDuringASplitStartNoFurtherSplit) {
    engine::TypeRegistry::instance().add<NestedStamp>("NestedStamp");
    NestedStamp::Seen = NestedStamp::SeenWhileBusy = 0;
    Quarn_DestructibleSprite* d = MakeSplittable(Boxes(20, 4, {{0, 0, 5, 4}, {7, 0, 12, 4}, {15, 0, 20, 4}}));
    // Added before the stamp so that the clones carry it too; the expected count of three is the
    // existing object plus two clones.
    d->object().addComponent<NestedStamp>();
    Stamped(d);

    EXPECT_EQ(NestedStamp::Seen, 3) << "each of the three pieces is told";
    EXPECT_EQ(NestedStamp::SeenWhileBusy, 3) << "the guard is up while pieces are told";
    // Catches both failures: a further clone would raise the count, and a piece marked for
    // destruction would drop out of Pieces().
    EXPECT_EQ(Pieces().size(), 3u) << "the nested stamps, though clearing their pieces, split and destroy nothing";
    EXPECT_FALSE(Quarn_Splittable::BusySplitting) << "the guard is down afterwards";
}

TEST_F(SplittableTest, IgnoresStampsWhileBusyOrNotEnabled) {
    const Image twoIslands = Boxes(12, 5, {{0, 0, 5, 5}, {7, 0, 12, 5}});
    struct Case {
        const char* what;
        bool busy, disabled, inactive;
    };
    const Case cases[] = {
        {"another split running", true, false, false},
        {"component disabled", false, true, false},
        {"object inactive", false, false, true},
    };
    for (const Case& c : cases) {
        Quarn_DestructibleSprite* d = MakeSplittable(twoIslands);
        Quarn_Splittable* s = Splitter(d);
        if (c.disabled) s->setEnabled(false);
        // The guard is one static flag for all splittables, so raising it by hand imitates a split
        // running on some other object.
        Quarn_Splittable::BusySplitting = c.busy;
        if (c.inactive) {
            d->object().setActive(false);
            // Calls the handler directly, so the check does not rest on whether an inactive object
            // receives messages.
            s->OnAlphaTexModified();
        } else {
            Stamped(d);
        }
        // Counts scene objects instead of Pieces(), so the result does not depend on whether a
        // component search lists inactive objects.
        EXPECT_EQ(scene().allObjects().size(), 1u) << c.what << ": no clone";
        // Splitting would have cropped the object to one 5-pixel-wide island.
        EXPECT_EQ(d->AlphaWidth(), 12) << c.what << ": object untouched";
        // Lowers the flag raised for the busy case, so that the following cases are ignored for
        // their own reason.
        Quarn_Splittable::BusySplitting = false;
        Reset();
    }
}
