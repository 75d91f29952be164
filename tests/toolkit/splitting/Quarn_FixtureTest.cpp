// Fixtures: the alpha test under the anchor and when it runs, what a removed fixture takes with
// it, identities across splits and the removal of twins, look-up by name, and the objects that
// live or sway with a fixture.
#include <cmath>
#include <string>
#include <vector>

#include "PieceFixture.h"
#include "toolkit/core/Quarn_Fixture.h"
#include "toolkit/splitting/Quarn_DestroyWithFixture.h"
#include "toolkit/splitting/Quarn_QuadFracturer.h"
#include "toolkit/splitting/Quarn_SwayWithFixture.h"

using namespace splittest;

namespace {

class FixtureTest : public PieceFixture {
protected:
    /// Runs a split in which d keeps all of its pixels: the existing object's fixtures get new identities.
    static void SplitInPlace(Quarn_Destructible* d) {
        Quarn_SplitBuilder::BeginSplitting(d);
        // The group is created without naming a destructible: the builder keeps the one passed to
        // BeginSplitting, so the three calls must come in this order. With every pixel in a single
        // group, the existing object takes it and no clone is needed.
        Quarn_SplitGroup* g = Quarn_SplitBuilder::CreateGroup();
        for (int y = 0; y < d->AlphaHeight(); ++y)
            for (int x = 0; x < d->AlphaWidth(); ++x) g->AddPixel(x, y);
        Quarn_SplitBuilder::EndSplitting(Quarn_SplitOrder::Default, false);
    }
};

}  // namespace

TEST_F(FixtureTest, TheFixtureGoesWhenThePixelUnderItIsTransparent) {
    struct Case {
        std::uint8_t alpha;
        float threshold;
        bool survives;
    };
    // In these cases just a fully transparent pixel removes the fixture: alpha 1 survives even a
    // threshold of 1, while alpha 0 fails even at 0.01.
    const Case cases[] = {
        {1, 0.5f, true},   {0, 0.5f, false}, {1, 1.0f, true},
        {0, 0.01f, false}, {255, 1.0f, true},
    };
    for (const Case& c : cases) {
        const std::string what = "alpha " + std::to_string(c.alpha) + ", threshold " + std::to_string(c.threshold);
        Image image = Boxes(8, 8, {{0, 0, 8, 8}});
        // The data is stored row by row, x + y * width, so index 35 is the pixel at (3, 4) under
        // the fixture. The rest of the box stays solid.
        image.data[3 + 4 * 8] = c.alpha;
        Quarn_DestructibleSprite* d = MakeSprite(image);
        Quarn_Fixture* f = FixtureAt(d, 3, 4);
        f->Threshold = c.threshold;
        // Taken before the frame, since the fixture may be destroyed in it. The holder goes too in
        // that case, so it is used further down just when the fixture survives.
        engine::SceneObject* holder = &f->object();
        frame();
        EXPECT_EQ(LiveFixtures().size(), c.survives ? 1u : 0u) << what << ": the fixture survives the test";
        EXPECT_EQ(d->object().childCount(), c.survives ? 1 : 0) << what << ": without a target its object goes";
        if (c.survives) {
            EXPECT_EQ(holder->getComponent<Quarn_Fixture>(), f) << what << ": the same fixture is kept";
        }
        Reset();
    }
}

TEST_F(FixtureTest, TheTestRunsOnceAfterEachAlphaChange) {
    Quarn_DestructibleSprite* d = MakeSprite(Boxes(8, 8, {{0, 0, 8, 8}}));
    FixtureAt(d, 3, 4);
    // Uses up the test that is due at the start while the pixel is still solid; otherwise the next
    // frame would run it and see the silent change.
    frame();
    d->FastSetAlpha(3, 4, 0);
    frame();
    EXPECT_EQ(LiveFixtures().size(), 1u) << "a silent change is not seen: no test is due";
    // The cut lies in the far corner and does not touch (3, 4). What removes the fixture is the
    // earlier silent change, found because the stamp makes a new test due.
    Cut(d, 6, 6, 8, 8);
    frame();
    EXPECT_TRUE(LiveFixtures().empty()) << "any stamp makes the test due, and the pixel is gone";
}

TEST_F(FixtureTest, ATargetGoesInsteadOfTheFixtureObject) {
    Quarn_DestructibleSprite* d = MakeSprite(Boxes(8, 8, {{0, 0, 8, 8}}));
    Quarn_Fixture* f = FixtureAt(d, 1, 1);
    engine::SceneObject* lamp = scene().createObject("Lamp");
    // Any component will do as a target. It sits on an object outside the destructible, so the
    // test can tell the removal of the component from the removal of an object.
    auto* hinge = lamp->addComponent<SplitLog>();
    f->Target = hinge;
    // The fixture component is destroyed below, so its object has to be remembered now.
    engine::SceneObject* holder = &f->object();
    Cut(d, 0, 0, 4, 4);
    frame();
    EXPECT_EQ(lamp->getComponent<SplitLog>(), nullptr) << "the target component is destroyed";
    EXPECT_EQ(holder->getComponent<Quarn_Fixture>(), nullptr) << "and the fixture component";
    EXPECT_EQ(d->object().childCount(), 1) << "the fixture's object stays";
    EXPECT_TRUE(lamp->alive()) << "as does the target's object";
}

TEST_F(FixtureTest, AfterASplitTheCopyOnThePieceHoldingTheAnchorSurvives) {
    // Two islands: the existing object keeps the left one (found first), a clone takes the right.
    Quarn_DestructibleSprite* d = MakeSprite(Boxes(20, 6, {{0, 0, 8, 6}, {12, 0, 20, 6}}));
    d->object().addComponent<Quarn_Splittable>();
    // The anchor lies on the right island, which goes to the clone, so the fixture on the existing
    // object is the one that loses its pixel.
    Quarn_Fixture* f = FixtureAt(d, 15, 3);
    frame();
    ASSERT_EQ(f->FixtureID(), 0) << "no identity before the first split";

    Cut(d, 9, 0, 11, 6);  // touches neither island, but starts island detection
    ASSERT_EQ(Pieces().size(), 2u) << "the object splits in two";
    EXPECT_EQ(f->FixtureID(), 2) << "the fixture on the existing object gets a new identity";
    // The counter stands at 1 before the first split, so the first identity given out is 2.
    EXPECT_EQ(Quarn_Fixture::NextFixtureID(), 2) << "the last identity handed out";
    const auto copies = LiveFixtures();
    ASSERT_EQ(copies.size(), 2u) << "the clone carries a copy of the fixture";
    // The order of the list is not relied on: the copy is whichever entry is not the fixture made
    // above.
    Quarn_Fixture* copy = copies[0] == f ? copies[1] : copies[0];
    EXPECT_EQ(copy->FixtureID(), 0) << "the copy keeps the identity it was cloned with";

    // The existing object now holds just columns 0 to 7, so its fixture at column 15 is over
    // nothing and goes in this frame; f must not be used afterwards.
    frame();
    const auto survivors = LiveFixtures();
    ASSERT_EQ(survivors.size(), 1u) << "the copy over no pixel removes itself";
    EXPECT_EQ(survivors[0], copy) << "the copy on the right island survives";
    EXPECT_EQ(PieceHolding(15, 3), copy->getComponentUpwards<Quarn_Destructible>()) << "it sits on its piece";
}

TEST_F(FixtureTest, CopiesSharingAnIdentityRemoveTheirTwins) {
    // Three cuts of a 40 x 30 object without irregularity give the quads, in order: right upper,
    // right lower, left upper, left lower; the left ones share row 14, where the anchor lies.
    struct Case {
        const char* what;
        bool identified;  // the fixture went through a split on the existing object before
        std::size_t survivors;
    };
    const Case cases[] = {
        {"copies with an identity", true, 1},
        {"copies that never had one", false, 2},
    };
    for (const Case& c : cases) {
        // The fracture leaves four copies of the fixture. Those on the two right quads are over no
        // pixel and go by the alpha test. Both left quads hold (10, 14), so their copies pass it,
        // and as clones they share one identity: with a real identity one removes the other, while
        // 0 does not mark twins and both stay.
        Quarn_DestructibleSprite* d = MakeSprite(Boxes(40, 30, {{0, 0, 40, 30}}));
        auto* fracturer = d->object().addComponent<Quarn_QuadFracturer>();
        fracturer->Count = 3;
        fracturer->Irregularity = 0.0f;
        fracturer->Blur = false;
        Quarn_Fixture* f = FixtureAt(d, 10, 14);
        if (c.identified) SplitInPlace(d);
        // Read before the fracture, which gives the fixture on the existing object a new identity.
        const std::int32_t identity = f->FixtureID();

        fracturer->Fracture();
        ASSERT_EQ(Pieces().size(), 4u) << c.what << ": four pieces";
        frame();
        const auto survivors = LiveFixtures();
        ASSERT_EQ(survivors.size(), c.survivors) << c.what << ": fixtures left";
        for (Quarn_Fixture* s : survivors) {
            EXPECT_EQ(s->FixtureID(), identity) << c.what << ": a clone's copy, with the old identity";
            EXPECT_GE(PieceAlpha(s->getComponentUpwards<Quarn_Destructible>(), 10, 14), 128)
                << c.what << ": on a piece holding the anchor";
        }
        // A second frame shows that the removal of twins has come to an end and does not take the
        // last copy as well.
        frame();
        EXPECT_EQ(LiveFixtures().size(), c.survivors) << c.what << ": the survivors stay";
        Reset();
    }
}

TEST_F(FixtureTest, IdentitiesWrapToOneAfterTheLastOne) {
    struct Case {
        std::int32_t last, next;
    };
    // The highest identity is 1000001. After it the count goes back to 1 and not to 0, because 0
    // means that a fixture has no identity yet.
    const Case cases[] = {{1, 2}, {999999, 1000000}, {1000000, 1000001}, {1000001, 1}};
    for (const Case& c : cases) {
        Quarn_DestructibleSprite* d = MakeSprite(Boxes(4, 4, {{0, 0, 4, 4}}));
        Quarn_Fixture* f = FixtureAt(d, 1, 1);
        // Sets the last identity handed out; the split in place that follows then takes exactly
        // one new one.
        Quarn_Fixture::ResetStatics(c.last);
        SplitInPlace(d);
        EXPECT_EQ(f->FixtureID(), c.next) << "after " << c.last;
        Reset();
    }
}

TEST_F(FixtureTest, FindFixtureSearchesTheNearestDestructibleBelowItself) {
    Quarn_DestructibleSprite* d = MakeSprite(Boxes(8, 8, {{0, 0, 8, 8}}));
    Quarn_Fixture* hinge = FixtureAt(d, 1, 1, "Hinge");
    Quarn_Fixture* hidden = FixtureAt(d, 2, 2, "Hidden");
    hidden->object().setActive(false);
    // Hangs below the fixture's own object, so the search must climb past the fixture to the
    // destructible before it looks down for the name.
    engine::SceneObject* deep = scene().createObject("Deep", &hinge->object());

    EXPECT_EQ(Quarn_Fixture::FindFixture("Hinge", deep), hinge) << "from a descendant up to the destructible and down";
    EXPECT_EQ(Quarn_Fixture::FindFixture("Hinge", &d->object()), hinge) << "from the destructible itself";
    EXPECT_EQ(Quarn_Fixture::FindFixture("Hidden", &d->object()), nullptr) << "inactive fixtures are not found";
    EXPECT_EQ(Quarn_Fixture::FindFixture("Missing", &d->object()), nullptr) << "no fixture of that name";
    EXPECT_EQ(Quarn_Fixture::FindFixture("Hinge", nullptr), nullptr) << "no object given";
    EXPECT_EQ(Quarn_Fixture::FindFixture("Hinge", scene().createObject("Elsewhere")), nullptr)
        << "no destructible above the object";
}

TEST_F(FixtureTest, ObjectsLiveAndSwayWithTheirFixture) {
    Quarn_DestructibleSprite* d = MakeSprite(Boxes(8, 8, {{0, 0, 8, 8}}));
    Quarn_Fixture* f = FixtureAt(d, 4, 7);
    engine::SceneObject* lantern = scene().createObject("Lantern");
    lantern->addComponent<Quarn_DestroyWithFixture>()->RequiredFixture = f;
    // A second object only sways, so that it is still there to show the swaying stop.
    engine::SceneObject* banner = scene().createObject("Banner");
    auto* sway = banner->addComponent<Quarn_SwayWithFixture>();
    sway->RequiredFixture = f;
    sway->TimeScale = 2.0f;
    sway->Sway = 10.0f;
    // Becomes empty when the lantern is destroyed, which a plain pointer could not show.
    engine::Ref<engine::SceneObject> lanternRef(lantern);

    frame(0.25f);
    frame(0.25f);
    // Two frames of 0.25 at a TimeScale of 2 give 2 x 0.25 x 2 = 1, so the banner hangs at sin(1)
    // x 10, about 8.4 degrees.
    EXPECT_FLOAT_EQ(sway->Age, 1.0f) << "the phase advances by TimeScale x the frame time";
    const float swung = banner->transform().localEulerAngles().z;
    EXPECT_NEAR(swung, std::sin(1.0f) * 10.0f, 1e-3f) << "sin(Age) x Sway degrees about z";
    EXPECT_FALSE(lantern->destroyPending()) << "the lantern stays while the fixture does";

    Cut(d, 3, 6, 6, 8);
    frame();
    // The frame before removes the fixture. This one would carry a banner that still swayed on by
    // 0.5 in phase, to about 10 degrees at Age 1.5, far outside the tolerance.
    frame(0.25f);
    EXPECT_FALSE(lanternRef) << "the lantern goes with its fixture";
    EXPECT_NEAR(banner->transform().localEulerAngles().z, swung, 1e-3f) << "and the banner stopped swaying";
}
