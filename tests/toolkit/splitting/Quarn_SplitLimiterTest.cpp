// The split limiter: small or deeply split objects become indestructible and lose their
// splittable and fracturer components, at the next frame tick and for good.
#include <string>
#include <vector>

#include "SplittingFixture.h"
#include "toolkit/splitting/Quarn_QuadFracturer.h"
#include "toolkit/splitting/Quarn_SplitLimiter.h"

using namespace splittest;

namespace {

// Each test builds its object through Make, runs frame() so the limiter gets its tick, and then
// reads the flag and the remaining components.
class SplitLimiterTest : public SplittingFixture {
protected:
    struct Limited {
        Quarn_DestructibleSprite* destructible;
        Quarn_SplitLimiter* limiter;
    };
    /// An object of `pixels` solid pixels at split depth `depth` with every limited component.
    Limited Make(int pixels, int depth) {
        // The strip is one row high and completely filled, so its solid pixel count is exactly
        // `pixels`.
        Quarn_DestructibleSprite* d = MakeSplittable(Boxes(pixels, 1, {{0, 0, pixels, 1}}));
        d->SplitDepth = depth;
        d->object().addComponent<Quarn_QuadFracturer>();
        return {d, d->object().addComponent<Quarn_SplitLimiter>()};
    }
    // Looks a component up by type name. Make adds a Quarn_QuadFracturer but the tests ask for
    // "Quarn_Fracturer", so the lookup has to find a derived component under its base name.
    static bool Has(Quarn_Destructible* d, const char* type) { return d->object().getComponent(type) != nullptr; }
};

}  // namespace

TEST_F(SplitLimiterTest, DefaultsLimitSmallAndDeeplySplitObjects) {
    struct Case {
        const char* what;
        int pixels, depth;
        bool limited;
    };
    // The rows sit on both sides of each default: 99 pixels is limited and 100 is not, depth 11 is
    // limited and 10 is not. With 5000 pixels, only the depth can be what limits the second
    // object.
    const Case cases[] = {
        {"99 pixels", 99, 0, true},
        {"depth 11, large", 5000, 11, true},
        {"100 pixels at depth 10", 100, 10, false},
    };
    for (const Case& c : cases) {
        Limited l = Make(c.pixels, c.depth);
        EXPECT_FALSE(l.destructible->Indestructible) << c.what << ": nothing before the first tick";
        frame();
        EXPECT_EQ(l.destructible->Indestructible, c.limited) << c.what << ": indestructible";
        EXPECT_EQ(Has(l.destructible, "Quarn_Splittable"), !c.limited) << c.what << ": splittable removed";
        EXPECT_EQ(Has(l.destructible, "Quarn_Fracturer"), !c.limited) << c.what << ": fracturer removed";
        // Each case starts without the previous case's object.
        Reset();
    }
}

TEST_F(SplitLimiterTest, EachLimitActsOnItsOwnComponent) {
    struct Case {
        const char* what;
        int minDestructible, minSplitting, minFracturing, maxDepth;
        // The flags run in opposite senses: `indestructible` is true when the limit struck, the
        // other two are true when the component survived. For 150 pixels, a minimum of 200 strikes
        // and 100 does not; depth 3 strikes against a maximum of 2.
        bool indestructible, splittable, fracturer;
    };
    // An object of 150 pixels at depth 3.
    const Case cases[] = {
        {"only destruction limited by size", 200, 100, 100, 10, true, true, true},
        {"only splitting limited by size", 100, 200, 100, 10, false, false, true},
        {"only fracturing limited by size", 100, 100, 200, 10, false, true, false},
        {"splitting limited by depth", 100, 100, 100, 2, false, false, true},
    };
    for (const Case& c : cases) {
        Limited l = Make(150, 3);
        // The limits are set after the component was added but before its first tick, so they only
        // count if the limiter reads them during that tick.
        l.limiter->MinPixelsForDestructible = c.minDestructible;
        l.limiter->MinPixelsForSplitting = c.minSplitting;
        l.limiter->MinPixelsForFracturing = c.minFracturing;
        l.limiter->MaxDepthForSplitting = c.maxDepth;
        frame();
        EXPECT_EQ(l.destructible->Indestructible, c.indestructible) << c.what << ": indestructible";
        EXPECT_EQ(Has(l.destructible, "Quarn_Splittable"), c.splittable) << c.what << ": splittable kept";
        EXPECT_EQ(Has(l.destructible, "Quarn_Fracturer"), c.fracturer) << c.what << ": fracturer kept";
        Reset();
    }
}

TEST_F(SplitLimiterTest, NeverMakesAnObjectDestructibleAgain) {
    Limited l = Make(50, 0);
    frame();
    ASSERT_TRUE(l.destructible->Indestructible) << "small: indestructible";
    // 20 × 20 gives 400 solid pixels, well above the default minimum of 100, and the next frame
    // gives the limiter a chance to change its mind.
    l.destructible->ReplaceAlphaWith(std::vector<std::uint8_t>(400, 255), 20, 20);
    frame();
    EXPECT_TRUE(l.destructible->Indestructible) << "growing back does not undo it";
}

TEST_F(SplitLimiterTest, WorksWithoutTheComponentsItLimits) {
    engine::SceneObject* bare = scene().createObject("Bare");
    bare->addComponent<Quarn_SplitLimiter>();
    frame();  // no destructible: nothing to limit
    // The limiter has already ticked once without a destructible, so it must keep looking for one.
    // The 10 pixels set next are below the default minimum.
    auto* d = bare->addComponent<Quarn_DestructibleSprite>();
    d->ReplaceAlphaWith(std::vector<std::uint8_t>(10, 255), 10, 1);
    frame();
    EXPECT_TRUE(d->Indestructible) << "a destructible added later is found and limited";
}
