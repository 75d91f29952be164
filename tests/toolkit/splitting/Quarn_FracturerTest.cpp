// Fracturing: damage up to the limit, the number of pieces and the halving of the limits and cuts
// down to the removal of the component, which pixels each piece receives, and the first cut's
// direction.
#include <algorithm>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "PieceFixture.h"
#include "toolkit/core/Quarn_Damageable.h"
#include "toolkit/splitting/Quarn_QuadFracturer.h"
#include "toolkit/splitting/Quarn_SplitLimiter.h"

using namespace splittest;

namespace {

class FracturerTest : public PieceFixture {
protected:
    struct Breakable {
        Quarn_DestructibleSprite* destructible;
        Quarn_Damageable* damageable;
        Quarn_QuadFracturer* fracturer;
    };
    /// A destructible with a damageable (active at once) and a quad fracturer.
    Breakable MakeBreakable(const Image& image) {
        Quarn_DestructibleSprite* d = MakeSprite(image);
        d->object().addComponent<SplitLog>();
        auto* damageable = d->object().addComponent<Quarn_Damageable>();
        // Damage counts without waiting for a frame, and since clones copy the setting, their
        // first damage counts at once too.
        damageable->ActivateDelay = 0.0f;
        auto* fracturer = d->object().addComponent<Quarn_QuadFracturer>();
        return {d, damageable, fracturer};
    }
    /// The object's quad fracturer, also while its removal is pending.
    static Quarn_QuadFracturer* FracturerOf(Quarn_Destructible* d) {
        // Goes through the object's whole component list, so the limit and count can still be read
        // from a fracturer that is already due for removal after its last cut.
        for (const auto& c : d->object().components())
            if (auto* f = dynamic_cast<Quarn_QuadFracturer*>(c.get())) return f;
        return nullptr;
    }
};

}  // namespace

TEST_F(FracturerTest, EachFractureHalvesTheBudgetOfItsPiecesUntilTheComponentGoes) {
    Breakable b = MakeBreakable(Boxes(128, 128, {{0, 0, 128, 128}}));
    struct Step {
        int pieces;          // pieces the fracture makes
        float limit;         // each piece's DamageLimit afterwards
        int count;           // each piece's Count afterwards
        bool keepsFracturer;
    };
    // The default Count of 6 gives 7 pieces. Whole-number halving then leaves 3, which gives 4
    // pieces, then 1, which gives 2, and finally 0, at which the component goes. The limit is
    // halved alongside it: 100, 50, 25, 12.5.
    const Step steps[] = {{7, 50.0f, 3, true}, {4, 25.0f, 1, true}, {2, 12.5f, 0, false}};

    Quarn_Destructible* target = b.destructible;
    float limit = 100.0f;
    for (const Step& s : steps) {
        const std::string what = std::to_string(s.pieces) + "-piece fracture";
        const auto before = Pieces();
        auto* damageable = target->getComponent<Quarn_Damageable>();
        ASSERT_NE(damageable, nullptr) << what << ": the piece carries a damageable";
        // Stops one short of the limit, for example at 99 of 100, so that the next single point
        // reaches it exactly.
        damageable->InflictDamage(limit - 1.0f);
        EXPECT_EQ(Pieces().size(), before.size()) << what << ": nothing below the limit";
        damageable->InflictDamage(1.0f);

        // Collects just the pieces of this fracture. Pieces left over from earlier steps stay in
        // the scene, 6 of them by the second step, and must not be counted again.
        std::vector<Quarn_Destructible*> lineage{target};
        for (Quarn_Destructible* p : Pieces())
            if (std::find(before.begin(), before.end(), p) == before.end()) lineage.push_back(p);
        ASSERT_EQ(lineage.size(), static_cast<std::size_t>(s.pieces)) << what << ": Count + 1 pieces";
        for (Quarn_Destructible* p : lineage) {
            Quarn_QuadFracturer* f = FracturerOf(p);
            ASSERT_NE(f, nullptr) << what << ": every piece carries a copy of the fracturer";
            EXPECT_FLOAT_EQ(f->DamageLimit, s.limit) << what << ": the limit is halved";
            EXPECT_EQ(f->Count, s.count) << what << ": the cuts are halved";
            EXPECT_EQ(f->destroyPending(), !s.keepsFracturer) << what << ": removed only after its last cut";
            EXPECT_FLOAT_EQ(p->getComponent<Quarn_Damageable>()->Damage, 0.0f) << what << ": the damage starts again";
        }
        // Lets the pending removal take place. Before this frame the component is merely marked,
        // which is why the loop above can still read it.
        frame();
        for (Quarn_Destructible* p : lineage)
            EXPECT_EQ(p->object().getComponent("Quarn_Fracturer") != nullptr, s.keepsFracturer)
                << what << ": fracturer present after the frame";
        // The last entry is a clone, not the object that was fractured, so the next step shows
        // that copies break in the same way as the original.
        target = lineage.back();
        limit = s.limit;
    }
}

TEST_F(FracturerTest, PiecesHoldEveryPixelOfTheirQuadsButTheRightmostColumn) {
    // Every pixel a different, non-zero alpha, so that a misplaced pixel shows.
    Image image{40, 30, {}};
    // 1 + i % 255 runs from 1 to 255 and is never 0, so an alpha of 0 read from a piece can just
    // mean that it does not hold the pixel. Neighbours differ by 1 along a row and rows are
    // shifted by 40, so a shifted copy does not match.
    for (int i = 0; i < 40 * 30; ++i) image.data.push_back(static_cast<std::uint8_t>(1 + i % 255));
    Breakable b = MakeBreakable(image);
    // Blurring would change the alphas that are compared one by one below.
    b.fracturer->Blur = false;
    b.fracturer->Irregularity = 0.0f;
    b.fracturer->Count = 3;
    b.fracturer->Fracture();

    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 4u) << "three cuts make four pieces";
    int covered = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            int holders = 0;
            for (Quarn_Destructible* p : pieces) {
                const std::uint8_t a = PieceAlpha(p, x, y);
                if (a == 0) continue;
                ++holders;
                EXPECT_EQ(a, image.at(x, y)) << "pixel (" << x << ", " << y << ") keeps its alpha in its piece";
            }
            if (x == 39) {
                EXPECT_EQ(holders, 0) << "the rightmost column (" << y << ") belongs to no piece";
            } else {
                EXPECT_GE(holders, 1) << "pixel (" << x << ", " << y << ") belongs to a piece";
                // Two quads that meet at a cut can both include its row or column, so a pixel
                // there may be held twice. With three cuts none of them may be held more often.
                EXPECT_LE(holders, 2) << "pixel (" << x << ", " << y << ") at most on one cut line";
                ++covered;
            }
        }
    }
    EXPECT_EQ(covered, 39 * 30) << "every other pixel is covered";
}

TEST_F(FracturerTest, TransparentPixelsJoinTheGroupsSoPiecesMayBeEmpty) {
    // No rectangle is given, so every pixel is transparent.
    Breakable b = MakeBreakable(Boxes(40, 30, {}));
    b.fracturer->Count = 2;
    b.fracturer->Fracture();

    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 3u) << "a transparent object still breaks into Count + 1 pieces";
    for (Quarn_Destructible* p : pieces) EXPECT_EQ(p->SolidPixelCount(), 0) << "each piece is fully transparent";
    ASSERT_FALSE(SplitLog::Journal.empty()) << "the pieces are told about the split";
    // The journal's first entry lists the size of each group. With no solid pixel in the image,
    // sizes this large can just come from the area of the quads. Pixels on a cut may be counted
    // twice, so 1170 is a lower bound.
    const std::vector<std::int32_t>& counts = SplitLog::Journal.front().counts;
    EXPECT_GE(std::accumulate(counts.begin(), counts.end(), 0), 39 * 30)
        << "the groups count every pixel of their quads, transparent ones too";
}

TEST_F(FracturerTest, TheFirstCutRunsAcrossTheLongerSides) {
    struct Case {
        const char* what;
        int width, height;
        // Alpha rectangles (x, y, width, height) of the object and of its clone.
        std::vector<int> kept, clone;
    };
    // The wide object is cut between columns: 0 to 98 stay, 99 to 198 go to the clone, and column
    // 199 to neither. A square is cut between rows instead, and there both halves hold row 49: the
    // lower one has rows 0 to 49, the upper one 49 to 99.
    const Case cases[] = {
        {"200 x 100: left part stays, right part is cloned", 200, 100, {0, 0, 99, 100}, {99, 0, 100, 100}},
        {"100 x 100: upper part stays, lower part is cloned", 100, 100, {0, 49, 99, 51}, {0, 0, 99, 50}},
    };
    for (const Case& c : cases) {
        Breakable b = MakeBreakable(Boxes(c.width, c.height, {{0, 0, c.width, c.height}}));
        b.fracturer->Count = 1;
        b.fracturer->Irregularity = 0.0f;
        b.fracturer->Blur = false;
        b.fracturer->Fracture();
        const auto pieces = Pieces();
        ASSERT_EQ(pieces.size(), 2u) << c.what << ": one cut, two pieces";
        // The order of Pieces() does not matter: the clone is the piece that is not the original
        // object.
        Quarn_Destructible* clone = pieces[0] == b.destructible ? pieces[1] : pieces[0];
        auto rect = [](Quarn_Destructible* d) {
            return std::vector<int>{d->AlphaX(), d->AlphaY(), d->AlphaWidth(), d->AlphaHeight()};
        };
        EXPECT_EQ(rect(b.destructible), c.kept) << c.what;
        EXPECT_EQ(rect(clone), c.clone) << c.what;
        Reset();
    }
}

TEST_F(FracturerTest, OfEqualQuadsTheFirstIsCutNext) {
    // A 33 x 33 square is first cut into an upper and a lower half of equal size; the upper one,
    // listed first, is cut again, so the lower half comes first and stays on the object.
    Breakable b = MakeBreakable(Boxes(33, 33, {{0, 0, 33, 33}}));
    b.fracturer->Count = 2;
    b.fracturer->Irregularity = 0.0f;
    b.fracturer->Blur = false;
    b.fracturer->Fracture();
    ASSERT_EQ(Pieces().size(), 3u) << "two cuts, three pieces";
    // The halves share row 16, which makes each 17 rows high: 0 to 16 and 16 to 32. The width is
    // 32 because the rightmost column is left out. Had the lower half been cut instead, no piece
    // could show this full rectangle.
    EXPECT_EQ((std::vector<int>{b.destructible->AlphaX(), b.destructible->AlphaY(), b.destructible->AlphaWidth(),
                                b.destructible->AlphaHeight()}),
              (std::vector<int>{0, 0, 32, 17}))
        << "the object keeps the whole lower half";
}

TEST_F(FracturerTest, BlurredPiecesAreSofterAndSharperDrawn) {
    Breakable b = MakeBreakable(Boxes(64, 64, {{0, 0, 64, 64}}));
    b.fracturer->Count = 1;
    // Blur is left at its default, which is on, unlike in the tests that compare exact pixels.
    b.fracturer->Fracture();
    for (Quarn_Destructible* p : Pieces()) {
        // The cast is valid because the pieces are the sprite destructible made above and its
        // clone. A value of 2 means that the sharpness was 1 before the fracture.
        EXPECT_FLOAT_EQ(static_cast<Quarn_DestructibleSprite*>(p)->Sharpness, 2.0f)
            << "blurring doubles each piece's sharpness";
        // The image was solid throughout, so a lower alpha at the piece's first pixel can just
        // come from the blur at its edge.
        EXPECT_LT(p->FastGetAlpha(0, 0), 255) << "a piece's corner is blurred";
    }
}

TEST_F(FracturerTest, WithoutAlphaDataNothingBreaks) {
    engine::SceneObject* o = scene().createObject("Empty");
    o->addComponent<Quarn_DestructibleSprite>();
    o->addComponent<Quarn_Damageable>()->ActivateDelay = 0.0f;
    // Called directly, without any damage, so that the missing alpha data is the one thing that
    // can stop the fracture.
    o->addComponent<Quarn_QuadFracturer>()->Fracture();
    EXPECT_EQ(Pieces().size(), 1u) << "no clone is made";
    EXPECT_FALSE(o->destroyPending()) << "and the object stays";
}

TEST_F(FracturerTest, TheLimiterFindsTheFracturerByItsType) {
    Breakable b = MakeBreakable(Boxes(10, 5, {{0, 0, 10, 5}}));
    b.destructible->object().addComponent<Quarn_SplitLimiter>();
    frame();
    // Asks for the base type although the object carries a Quarn_QuadFracturer, so a null result
    // means that no kind of fracturer is left. One frame is enough for the limiter to act: 10 x 5
    // = 50 pixels.
    EXPECT_EQ(b.destructible->getComponent<Quarn_Fracturer>(), nullptr) << "50 solid pixels are below the limiter's 100";
}
