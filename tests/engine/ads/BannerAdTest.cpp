/*
 * Checks banner ads against the simulated network: when a banner is drawn, which one is drawn when
 * several are loaded, what a tap does, and what destroying one stops. Time moves only when a test
 * calls AdNetwork::advance(), so a load is answered inside that call and its listeners run there.
 * The tests read the outcome from the banner itself, from the network's visible strip and open
 * placeholder, and from the ordered event record. The fixture restarts the network around each
 * test, because its state is shared by all ads.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdTestSupport.h"
#include "engine/ads/AdNetwork.h"
#include "engine/ads/BannerAd.h"

using adtest::AdsTest;
using adtest::EventRecord;
using adtest::plainRequest;
using engine::ads::AdFormat;
using engine::ads::AdNetwork;
using engine::ads::AdPosition;
using engine::ads::AdSize;
using engine::ads::BannerAd;

namespace {

using BannerTest = AdsTest;

// Follows one banner through its states. The default load delay is one second, so the first
// half-second step leaves the load waiting and the second one answers it.
TEST_F(BannerTest, StripIsDrawableOnlyWhileLoadedAndVisible) {
    BannerAd banner("unit-b");
    EXPECT_EQ(banner.size(), AdSize::FullWidth) << "banners default to the full-width size";
    EXPECT_EQ(banner.position(), AdPosition::Bottom) << "banners default to the bottom edge";
    EXPECT_TRUE(banner.isVisible()) << "a new banner is visible";
    EXPECT_FALSE(AdNetwork::visibleBanner().has_value()) << "nothing to draw before a load";

    banner.load(plainRequest());
    AdNetwork::advance(0.5f);
    EXPECT_FALSE(AdNetwork::visibleBanner().has_value()) << "nothing to draw while loading";
    AdNetwork::advance(0.5f);
    ASSERT_TRUE(AdNetwork::visibleBanner().has_value()) << "a loaded visible banner is drawn";
    EXPECT_EQ(AdNetwork::visibleBanner()->adUnitId, "unit-b") << "the strip names its ad unit";
    EXPECT_EQ(AdNetwork::visibleBanner()->format, AdFormat::Banner) << "the strip is a banner";
    EXPECT_EQ(AdNetwork::visibleBanner()->position, AdPosition::Bottom) << "the strip sits at the bottom";

    // Hiding affects drawing only. The ad stays loaded, which is why show() brings the strip back
    // at once, without another load or time step.
    banner.hide();
    EXPECT_FALSE(AdNetwork::visibleBanner().has_value()) << "a hidden banner is not drawn";
    EXPECT_TRUE(banner.isLoaded()) << "hiding keeps the ad";
    banner.show();
    EXPECT_TRUE(AdNetwork::visibleBanner().has_value()) << "shown again";
    banner.destroy();
    EXPECT_FALSE(AdNetwork::visibleBanner().has_value()) << "a destroyed banner is not drawn";
}

// Both loads are answered in the same step, so the choice cannot come from one being ready
// earlier. The newer banner is held by pointer so that it can be deleted midway, after which the
// strip must fall back to the older one with that banner's own size and edge.
TEST_F(BannerTest, NewestLoadedBannerIsTheOneDrawn) {
    BannerAd older("unit-old", AdSize::Standard, AdPosition::Top);
    auto newer = std::make_unique<BannerAd>("unit-new");
    older.load(plainRequest());
    newer->load(plainRequest());
    AdNetwork::advance(1.0f);
    ASSERT_TRUE(AdNetwork::visibleBanner().has_value()) << "a banner is drawn";
    EXPECT_EQ(AdNetwork::visibleBanner()->adUnitId, "unit-new") << "the newest banner wins";
    newer.reset();
    ASSERT_TRUE(AdNetwork::visibleBanner().has_value()) << "the older banner is left";
    EXPECT_EQ(AdNetwork::visibleBanner()->adUnitId, "unit-old") << "the older banner after the newer goes";
    EXPECT_EQ(AdNetwork::visibleBanner()->size, AdSize::Standard) << "the strip keeps its size";
    EXPECT_EQ(AdNetwork::visibleBanner()->position, AdPosition::Top) << "the strip keeps its edge";
}

// tap() works only on a loaded, visible banner with no page already open. The three refused taps
// must raise nothing, which the final list proves by holding a single "b:opening". The leaving and
// closed events come from acting on the open placeholder through the network.
TEST_F(BannerTest, TapOpensThePageAndRaisesTheFullEventSequence) {
    EventRecord rec;
    BannerAd banner("unit-b");
    rec.attach(banner.events(), "b");
    EXPECT_FALSE(banner.tap()) << "an unloaded banner cannot be tapped through";
    banner.load(plainRequest());
    AdNetwork::advance(1.0f);
    banner.hide();
    EXPECT_FALSE(banner.tap()) << "a hidden banner cannot be tapped through";
    banner.show();
    ASSERT_TRUE(banner.tap()) << "a loaded visible banner opens its page";
    ASSERT_TRUE(AdNetwork::showing().has_value()) << "the placeholder is open";
    EXPECT_EQ(AdNetwork::showing()->format, AdFormat::Banner) << "the placeholder belongs to the banner";
    EXPECT_EQ(AdNetwork::showingInterstitial(), nullptr) << "a banner page is no interstitial";
    EXPECT_FALSE(banner.tap()) << "no second page over the first";
    AdNetwork::tapShowing();
    AdNetwork::closeShowing();
    EXPECT_TRUE(banner.isLoaded()) << "a banner keeps its ad after its page closes";
    EXPECT_EQ(rec.events, (std::vector<std::string>{"b:loaded", "b:opening", "b:leaving", "b:closed"}))
        << "banner events in order, got " << rec.joined();
}

// The load is cancelled at 0.9 s of 1, and the next step goes well past the time it was due. A
// second load on the destroyed banner must be ignored too, so the record stays empty throughout.
TEST_F(BannerTest, DestroyCancelsTheLoadAndSilencesTheBanner) {
    EventRecord rec;
    auto banner = std::make_unique<BannerAd>("unit-b");
    rec.attach(banner->events(), "b");
    banner->load(plainRequest());
    AdNetwork::advance(0.9f);
    banner->destroy();
    AdNetwork::advance(1.0f);
    banner->load(plainRequest());
    AdNetwork::advance(1.0f);
    EXPECT_FALSE(banner->isLoaded()) << "a destroyed banner never loads";
    EXPECT_FALSE(banner->tap()) << "a destroyed banner cannot be tapped";
    EXPECT_TRUE(rec.events.empty()) << "no event after destroy, got " << rec.joined();
    banner.reset();
    EXPECT_EQ(AdNetwork::liveAdCount(), 0) << "nothing left in the network";
}

// The listener deletes the banner while its loaded event is still being raised, so the code
// raising it must not touch the banner or go on to the next listener afterwards. Checking that the
// pointer is null proves the first listener ran; otherwise a count of zero would mean little.
TEST_F(BannerTest, DeletingTheBannerInsideItsLoadedEventStopsTheOtherListeners) {
    auto banner = std::make_unique<BannerAd>("unit-b");
    int after = 0;
    banner->events().loaded.add([&] { banner.reset(); });
    banner->events().loaded.add([&] { ++after; });
    banner->load(plainRequest());
    AdNetwork::advance(1.0f);
    EXPECT_EQ(banner, nullptr) << "the first listener deleted the banner";
    EXPECT_EQ(after, 0) << "the second listener does not run after the banner is gone";
    EXPECT_FALSE(AdNetwork::visibleBanner().has_value()) << "nothing left to draw";
}

}  // namespace
