/*
 * Drives the advertising component against the engine's ad network and checks what it requests,
 * what ends up on screen and what it logs. Loads take network time, which the tests move on with
 * AdNetwork::advance, so a request can be examined before, during and after its load. Identifiers
 * are read when a request is made, which lets tests change them between two requests. A log
 * capture is opened after makeAds, so it holds only lines written by the steps under test.
 */
#include <functional>
#include <string>

#include "AdsFixture.h"
#include "engine/core/Log.h"

using engine::Log;
using engine::SceneObject;
using engine::ads::AdDate;
using engine::ads::AdFormat;
using engine::ads::AdNetwork;
using engine::ads::AdPosition;
using engine::ads::AdRequest;
using engine::ads::AdSize;
using engine::ads::Gender;

namespace {

/// Checks that a request carries every fixed targeting setting; `what` names the request.
void expectFixedSettings(const AdRequest& r, const std::string& what) {
    // The vectors are compared element by element, so the order of the devices counts as well as
    // their values.
    const std::vector<std::string> devices{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"};
    EXPECT_EQ(r.testDevices(), devices) << what << ": the simulator and the one test device, in order";
    EXPECT_EQ(r.keywords(), std::vector<std::string>{"game"}) << what << ": the one keyword \"game\"";
    EXPECT_EQ(r.gender(), Gender::Male) << what << ": gender male";
    // A failed ASSERT leaves only this helper, before the empty optional is read; the calling test
    // carries on.
    ASSERT_TRUE(r.birthday().has_value()) << what << ": a birthday is set";
    EXPECT_EQ(*r.birthday(), (AdDate{1985, 1, 1})) << what << ": birthday 1 January 1985";
    ASSERT_TRUE(r.childDirectedTreatment().has_value()) << what << ": child-directed treatment is stated";
    EXPECT_FALSE(*r.childDirectedTreatment()) << what << ": not child-directed";
    EXPECT_EQ(r.extras().size(), 1u) << what << ": exactly one extra";
    EXPECT_EQ(r.extra("color_bg"), "9B30FF") << what << ": extra color_bg=9B30FF";
}

// Counts lines whose whole text is equal to the given one. Tests use it where an event must be
// logged exactly once, since a mere search would not notice a handler that runs twice.
int countLines(const Log::Capture& log, const std::string& text) {
    int n = 0;
    for (const auto& l : log.lines()) n += l.text == text ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(AdsFixture, EveryLoadCarriesTheFixedRequestSettings) {
    // The request is built without any component, so its settings cannot depend on scene data.
    expectFixedSettings(AdsManage::CreateAdRequest(), "CreateAdRequest");
    AdsManage* ads = makeAds();
    ads->RequestInterstitial();
    ads->RequestBanner();
    // Both ads are created by the request calls, and the request each was loaded with is read back
    // from the ad. This catches a load that builds its own request instead of using the fixed
    // settings.
    ASSERT_NE(ads->interstitial->lastRequest(), nullptr) << "the interstitial was loaded with a request";
    ASSERT_NE(ads->bannerAd->lastRequest(), nullptr) << "the banner was loaded with a request";
    expectFixedSettings(*ads->interstitial->lastRequest(), "interstitial load");
    expectFixedSettings(*ads->bannerAd->lastRequest(), "banner load");
    EXPECT_EQ(ads->bannerAd->adUnitId(), "unit-banner") << "the banner uses bannerID";
    EXPECT_EQ(ads->bannerAd->size(), AdSize::FullWidth) << "the banner spans the screen's width";
    EXPECT_EQ(ads->bannerAd->position(), AdPosition::Bottom) << "the banner sits at the bottom";
    EXPECT_EQ(ads->interstitial->adUnitId(), "unit-inter") << "the interstitial uses interstitialID";
}

TEST_F(AdsFixture, FirstTickInitialisesTheNetworkWithTheAppId) {
    // This is the state after the fixture's reset, so the option found set below must come from
    // the component's first tick.
    EXPECT_FALSE(AdNetwork::pauseAppInBackground()) << "the network starts without the pause option";
    makeAds("app-xyz");
    EXPECT_TRUE(AdNetwork::isInitialized()) << "the first tick initialises the network";
    EXPECT_EQ(AdNetwork::appId(), "app-xyz") << "with the component's appId";
    EXPECT_TRUE(AdNetwork::pauseAppInBackground()) << "the app-pause option is set before initialising";
}

TEST_F(AdsFixture, IdentifiersAreSceneDataWithEmptyDefaults) {
    // This component belongs to no object and never ticks, so it shows the bare defaults.
    AdsManage plain;
    EXPECT_TRUE(plain.appId.empty() && plain.bannerID.empty() && plain.interstitialID.empty())
        << "no identifier is built in";

    writeScene("AdsIds", R"({"objects": [{"name": "AdsManage", "components": [
        {"type": "AdsManage", "appId": "app-9", "bannerID": "b-9", "interstitialID": "i-9"}]}]})");
    ASSERT_TRUE(scene().loadNow("AdsIds")) << "the scene file loads";
    // Loading only creates the component; it becomes the instance and starts the network in its
    // first tick.
    frame();
    ASSERT_TRUE(AdsManage::instance) << "the loaded component is the instance";
    EXPECT_EQ(AdsManage::instance->bannerID, "b-9") << "bannerID is read from the scene";
    EXPECT_EQ(AdsManage::instance->interstitialID, "i-9") << "interstitialID is read from the scene";
    EXPECT_EQ(AdNetwork::appId(), "app-9") << "appId is read from the scene and used to initialise";
}

// The match controller asks for the interstitial at set-up and shows it at the end, whether or
// not it has loaded by then.
TEST_F(AdsFixture, ShowingAtMatchEndDependsOnTheLoadHavingFinished) {
    struct Case {
        const char* name;
        bool request;
        float fill;
        float secondsBeforeEnd;  // network time between the request and the end of the match
        bool shown;
    };
    // A load takes one second of network time: 0.5 is too early and 1.0 just enough. With a fill
    // rate of 0 even 5 seconds bring no ad, and without a request there is nothing to wait for.
    const Case cases[] = {
        {"no request at all", false, 1.0f, 5.0f, false},
        {"ended at once", true, 1.0f, 0.0f, false},
        {"ended half-way through the load", true, 1.0f, 0.5f, false},
        {"ended after the load", true, 1.0f, 1.0f, true},
        {"the load found no ad", true, 0.0f, 5.0f, false},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh network and component, since an ad shown or still loading from
        // the case before would change the result.
        SetUp();
        // This has to follow SetUp, whose network reset restores the default rate, and precede the
        // request it is meant to affect.
        AdNetwork::setFillRate(c.fill);
        AdsManage* ads = makeAds();
        Log::Capture log;
        if (c.request) ads->RequestInterstitial();
        AdNetwork::advance(c.secondsBeforeEnd);
        // The component does not wait for a pending load: it shows the ad now or logs that it is
        // not ready.
        ads->ShowInterstitial();
        const auto showing = AdNetwork::showing();
        EXPECT_EQ(showing.has_value(), c.shown) << c.name << ": interstitial on screen";
        // EXPECT does not stop the test, so the optional is checked again before it is read.
        if (c.shown && showing) {
            EXPECT_EQ(showing->format, AdFormat::Interstitial) << c.name << ": the full-screen ad";
            EXPECT_EQ(showing->adUnitId, "unit-inter") << c.name << ": of interstitialID";
        }
        // The line is expected in the case without any request too, so showing must cope with an
        // interstitial that was never created.
        EXPECT_EQ(countLines(log, "Interstitial is not ready yet"), c.shown ? 0 : 1)
            << c.name << ": the not-ready line is logged exactly when nothing shows";
        TearDown();
    }
}

TEST_F(AdsFixture, AnInterstitialShowsOnlyOnce) {
    AdsManage* ads = makeAds();
    ads->RequestInterstitial();
    AdNetwork::advance(AdNetwork::loadDelay());
    ads->ShowInterstitial();
    // Closing succeeds only if an ad was open, so this proves the first show and also clears the
    // screen. Anything showing later would have to come from the second show.
    ASSERT_TRUE(AdNetwork::closeShowing()) << "the first show opened the interstitial";
    // Opened after the first show, so a not-ready line found here belongs to the second.
    Log::Capture log;
    ads->ShowInterstitial();
    EXPECT_FALSE(AdNetwork::showing().has_value()) << "a used interstitial does not show again";
    EXPECT_TRUE(log.contains("Interstitial is not ready yet")) << "the second show logs not ready";
}

TEST_F(AdsFixture, ASecondRequestDestroysTheFirstInterstitial) {
    AdsManage* ads = makeAds();
    // The two requests use different identifiers so that the ad finally shown can be traced to one
    // of them.
    ads->interstitialID = "first-match";
    ads->RequestInterstitial();
    // Half a second leaves the first load pending, so the second request replaces an ad that is
    // still loading.
    AdNetwork::advance(0.5f);
    ads->interstitialID = "second-match";
    ads->RequestInterstitial();
    EXPECT_EQ(AdNetwork::liveAdCount(), 1) << "the first interstitial is destroyed, only the new one lives";

    Log::Capture log;
    // Now 0.5 + 1 = 1.5 seconds have passed since the first request, beyond its own load time. A
    // first interstitial that was still alive would have answered as well and made the count 2.
    AdNetwork::advance(AdNetwork::loadDelay());
    EXPECT_EQ(countLines(log, "HandleInterstitialLoaded event received"), 1)
        << "only the second interstitial answers its load";
    ads->ShowInterstitial();
    // The identifier is a plain C string that is null when no interstitial shows, so it is checked
    // before the comparison.
    ASSERT_NE(AdNetwork::showingInterstitial(), nullptr) << "the second interstitial shows";
    EXPECT_STREQ(AdNetwork::showingInterstitial(), "second-match") << "the shown ad is the new request's";
}

TEST_F(AdsFixture, ASecondBannerRequestReplacesTheFirst) {
    AdsManage* ads = makeAds();
    ads->RequestBanner();
    ads->bannerID = "banner-2";
    ads->RequestBanner();
    // The wait is long enough for both requests, so a first banner left alive would be counted
    // here.
    AdNetwork::advance(AdNetwork::loadDelay());
    EXPECT_EQ(AdNetwork::liveAdCount(), 1) << "one banner lives after two requests";
    const auto strip = AdNetwork::visibleBanner();
    ASSERT_TRUE(strip.has_value()) << "the new banner is drawn once loaded";
    EXPECT_EQ(strip->adUnitId, "banner-2") << "the strip is the second request's banner";
}

TEST_F(AdsFixture, EveryEventWritesItsLogLine) {
    struct Case {
        const char* name;
        std::function<void(AdsManage&)> act;
        const char* line;
    };
    // The steps build on each other: opening first loads, and closing or leaving the app first
    // opens. Each lambda keeps copies of the ones it uses, so the cases do not depend on the
    // lifetime of these locals.
    const auto loadedBanner = [](AdsManage& a) {
        a.RequestBanner();
        AdNetwork::advance(AdNetwork::loadDelay());
    };
    const auto openBanner = [loadedBanner](AdsManage& a) {
        loadedBanner(a);
        // A banner opens when it is tapped, whereas the interstitial below opens by being shown.
        a.bannerAd->tap();
    };
    const auto loadedInter = [](AdsManage& a) {
        a.RequestInterstitial();
        AdNetwork::advance(AdNetwork::loadDelay());
    };
    const auto openInter = [loadedInter](AdsManage& a) {
        loadedInter(a);
        a.ShowInterstitial();
    };
    // The closed and left-app cases act on whatever the network is showing, which is why they open
    // their ad first.
    const Case cases[] = {
        {"banner loaded", loadedBanner, "HandleAdLoaded event received"},
        {"banner failed",
         [](AdsManage& a) {
             // An empty identifier makes the load fail with a known message, which the expected
             // line repeats at its end. The failure too is reported only once the load time has
             // passed.
             a.bannerID.clear();
             a.RequestBanner();
             AdNetwork::advance(AdNetwork::loadDelay());
         },
         "HandleFailedToReceiveAd event received with message: ad unit id is empty"},
        {"banner opened", openBanner, "HandleAdOpened event received"},
        {"banner closed", [openBanner](AdsManage& a) { openBanner(a); AdNetwork::closeShowing(); },
         "HandleAdClosed event received"},
        {"banner left app", [openBanner](AdsManage& a) { openBanner(a); AdNetwork::tapShowing(); },
         "HandleAdLeftApplication event received"},
        {"interstitial loaded", loadedInter, "HandleInterstitialLoaded event received"},
        {"interstitial failed",
         [](AdsManage& a) {
             a.interstitialID.clear();
             a.RequestInterstitial();
             AdNetwork::advance(AdNetwork::loadDelay());
         },
         "HandleInterstitialFailedToLoad event received with message: ad unit id is empty"},
        {"interstitial opened", openInter, "HandleInterstitialOpened event received"},
        {"interstitial closed", [openInter](AdsManage& a) { openInter(a); AdNetwork::closeShowing(); },
         "HandleInterstitialClosed event received"},
        {"interstitial left app", [openInter](AdsManage& a) { openInter(a); AdNetwork::tapShowing(); },
         "HandleInterstitialLeftApplication event received"},
    };
    for (const Case& c : cases) {
        SetUp();
        AdsManage* ads = makeAds();
        Log::Capture log;
        c.act(*ads);
        // A case also logs the steps on its way, such as loaded and opened before closed, so only
        // its own line is counted.
        EXPECT_EQ(countLines(log, c.line), 1) << c.name << ": expected one line \"" << c.line << "\"";
        TearDown();
    }
}

TEST_F(AdsFixture, ALaterCopyRemovesItselfAndTheFirstSurvivesSceneLoads) {
    // The home scene holds a component of its own, so returning to it brings a second copy as
    // well.
    writeScene("AdsHome", R"({"objects": [
        {"name": "AdsManage", "components": [{"type": "AdsManage", "appId": "app-1"}]},
        {"name": "Other"}]})");
    // The copy has another object name and appId, so that both a leftover object and a second
    // start of the network can be recognised.
    writeScene("AdsCopy", R"({"objects": [
        {"name": "AdsCopy", "components": [{"type": "AdsManage", "appId": "app-2"}]}]})");
    ASSERT_TRUE(scene().loadNow("AdsHome")) << "the first scene loads";
    frame();
    // Kept to compare identity later: an instance replaced by an equal-looking copy must fail the
    // test.
    engine::Ref<AdsManage> first = AdsManage::instance;
    ASSERT_TRUE(first) << "the first component becomes the instance";

    // Each of the three loads brings one more component, once under a name shared with the first
    // and twice under its own.
    for (const char* next : {"AdsCopy", "AdsHome", "AdsCopy"}) {
        scene().requestLoad(next);
        frame();  // the load takes effect at the end of this frame
        frame();  // the copy's first tick and its destruction
        frame();
        EXPECT_EQ(scene().findComponents<AdsManage>().size(), 1u) << "after loading " << next
                                                                  << ": exactly one advertising component";
        EXPECT_EQ(AdsManage::instance.get(), first.get()) << "after loading " << next
                                                          << ": the instance is still the first";
        // The copy must take its whole object with it, not just the component.
        EXPECT_EQ(scene().find("AdsCopy"), nullptr) << "after loading " << next << ": the copy's object is gone";
    }
    // If the copies initialised the network too, three loads could raise this count to 4 and leave
    // app-2 as the identifier.
    EXPECT_EQ(AdNetwork::initializeCount(), 1) << "only the first component initialises the network";
    EXPECT_EQ(AdNetwork::appId(), "app-1") << "the network keeps the first component's appId";
}
