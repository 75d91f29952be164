/*
 * Tests the ad network through interstitial loads and the events they raise. A load is answered
 * only when AdNetwork::advance moves the network's own clock up to its due time, so the tests need
 * no real waiting. Settings, seed, clock and the set of live ads are static state shared by all
 * ads, which is why a test that compares runs or needs an unstarted network resets it first. Event
 * records and captured log lines then show what was answered, in which order, and what was only
 * logged.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdTestSupport.h"
#include "engine/ads/AdNetwork.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/core/Log.h"

using adtest::AdsTest;
using adtest::EventRecord;
using adtest::plainRequest;
using engine::Log;
using engine::LogLevel;
using engine::ads::AdNetwork;
using engine::ads::InterstitialAd;

namespace {

using NetworkTest = AdsTest;

/// Loads one interstitial after another and writes 'L' for each fill and 'F' for each failure.
std::string fillPattern(int loads) {
    // Declared before the ad, so it is destroyed after it: the listeners below hold a reference to
    // this string.
    std::string pattern;
    InterstitialAd ad("unit-i");
    ad.events().loaded.add([&] { pattern += 'L'; });
    ad.events().failedToLoad.add([&](const std::string&) { pattern += 'F'; });
    for (int i = 0; i < loads; ++i) {
        ad.load(plainRequest());
        // Moving the clock by the whole load delay answers this load before the next one starts,
        // so each pass adds one letter and the letters follow the order of the loads.
        AdNetwork::advance(AdNetwork::loadDelay());
    }
    return pattern;
}

TEST_F(NetworkTest, FillsAreRepeatableWithTheSameSeed) {
    AdNetwork::setFillRate(0.5f);
    AdNetwork::setSeed(42);
    const std::string first = fillPattern(40);

    // The network is set up anew, so the fill rate and seed have to be set again. No other load
    // may come between setSeed and fillPattern, because it would use up part of the sequence and
    // shift the letters.
    adtest::freshNetwork();
    AdNetwork::setFillRate(0.5f);
    AdNetwork::setSeed(42);
    const std::string again = fillPattern(40);

    adtest::freshNetwork();
    AdNetwork::setFillRate(0.5f);
    AdNetwork::setSeed(7);
    const std::string other = fillPattern(40);

    ASSERT_EQ(first.size(), 40u) << "every load answered once";
    EXPECT_EQ(first, again) << "the same seed gives the same fills";
    EXPECT_NE(first, other) << "another seed gives other fills";
    EXPECT_NE(first.find('L'), std::string::npos) << "a fill rate of 0.5 fills some loads: " << first;
    EXPECT_NE(first.find('F'), std::string::npos) << "a fill rate of 0.5 fails some loads: " << first;
}

TEST_F(NetworkTest, ReseedingRestartsTheSequence) {
    AdNetwork::setFillRate(0.5f);
    AdNetwork::setSeed(9);
    const std::string first = fillPattern(20);
    // Here the network is not reset, so the clock has already moved on; the replay shows that the
    // fills depend on the seed and not on the time.
    AdNetwork::setSeed(9);
    EXPECT_EQ(fillPattern(20), first) << "setSeed() with the same seed replays the fills";
}

TEST_F(NetworkTest, FillRateMatchesItsShareOverManyLoads) {
    AdNetwork::setFillRate(0.25f);
    const std::string pattern = fillPattern(400);
    const auto fills = std::count(pattern.begin(), pattern.end(), 'L');
    // The expected count is 400 * 0.25 = 100, and 61 to 139 pass. The standard deviation is about
    // 8.7, so the limits lie more than four deviations away.
    EXPECT_GT(fills, 60) << "about a quarter of 400 loads fill";
    EXPECT_LT(fills, 140) << "about a quarter of 400 loads fill";
}

TEST_F(NetworkTest, SettingsHaveTheirDefaultsAndStayInRange) {
    EXPECT_FLOAT_EQ(AdNetwork::loadDelay(), 1.0f) << "default load delay";
    EXPECT_FLOAT_EQ(AdNetwork::fillRate(), 1.0f) << "default fill rate";
    EXPECT_FLOAT_EQ(AdNetwork::autoCloseSeconds(), 0.0f) << "auto-close off by default";
    EXPECT_FALSE(AdNetwork::pauseAppInBackground()) << "no pause in background by default";

    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float given;
        float fillRate;
        float delay;
        float autoClose;
    };
    // One input goes to all three setters. The fill rate is held between 0 and 1, while the two
    // times have only a lower limit of 0, so 2.0 becomes 1.0 for the rate and stays 2.0 for both
    // times. NaN gives a rate of 1 but times of 0, so the load delay does not fall back to its
    // default of 1.
    const Case cases[] = {
        {-1.0f, 0.0f, 0.0f, 0.0f},
        {0.3f, 0.3f, 0.3f, 0.3f},
        {2.0f, 1.0f, 2.0f, 2.0f},
        {nan, 1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        AdNetwork::setFillRate(c.given);
        AdNetwork::setLoadDelay(c.given);
        AdNetwork::setAutoCloseSeconds(c.given);
        EXPECT_FLOAT_EQ(AdNetwork::fillRate(), c.fillRate) << "fill rate from " << c.given;
        EXPECT_FLOAT_EQ(AdNetwork::loadDelay(), c.delay) << "load delay from " << c.given;
        EXPECT_FLOAT_EQ(AdNetwork::autoCloseSeconds(), c.autoClose) << "auto-close from " << c.given;
    }
}

TEST_F(NetworkTest, BadClockStepsAreIgnored) {
    InterstitialAd ad("unit-i");
    ad.load(plainRequest());
    for (float step : {-5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // A new capture for each step keeps the warning count at 1; a capture outside the loop
        // would add up to 3.
        Log::Capture log;
        AdNetwork::advance(step);
        EXPECT_DOUBLE_EQ(AdNetwork::time(), 0.0) << "the clock does not move for " << step;
        EXPECT_FALSE(ad.isLoaded()) << "no load answers on a step of " << step;
        EXPECT_EQ(log.count(LogLevel::Warning), 1) << "a step of " << step << " is logged";
    }
    AdNetwork::advance(1.0f);
    EXPECT_TRUE(ad.isLoaded()) << "a good step still answers the load";
}

TEST_F(NetworkTest, LoadsAnswerInTheOrderTheyFallDue) {
    EventRecord rec;
    InterstitialAd slow("unit-slow");
    InterstitialAd fast("unit-fast");
    rec.attach(slow.events(), "slow");
    rec.attach(fast.events(), "fast");
    // The delay in force when load() is called sets the due time: slow falls due at 2.0 and fast
    // at 0.5, although slow was asked first. The later change of the delay does not move the slow
    // load.
    AdNetwork::setLoadDelay(2.0f);
    slow.load(plainRequest());
    AdNetwork::setLoadDelay(0.5f);
    fast.load(plainRequest());
    AdNetwork::advance(5.0f);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"fast:loaded", "slow:loaded"}))
        << "within one long step the earlier-due load answers first, got " << rec.joined();
}

TEST_F(NetworkTest, LoadFromAListenerWaitsForALaterStep) {
    AdNetwork::setLoadDelay(0.0f);
    EventRecord rec;
    InterstitialAd first("unit-a");
    InterstitialAd second("unit-b");
    rec.attach(first.events(), "a");
    rec.attach(second.events(), "b");
    // With a delay of 0 the nested load is due at once, inside the running step. Holding it for
    // the next advance keeps a listener that loads again from stretching one step without end.
    first.events().loaded.add([&] { second.load(plainRequest()); });
    first.load(plainRequest());
    AdNetwork::advance(0.0f);
    EXPECT_EQ(rec.events, std::vector<std::string>{"a:loaded"}) << "the nested load is not answered in the same step";
    AdNetwork::advance(0.0f);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"a:loaded", "b:loaded"})) << "it answers on the next step";
}

TEST_F(NetworkTest, InitializeKeepsTheApplicationIdAndCountsCalls) {
    AdNetwork::reset();
    Log::Capture log;
    EXPECT_FALSE(AdNetwork::isInitialized()) << "stopped before initialise";
    AdNetwork::initialize("");
    EXPECT_FALSE(AdNetwork::isInitialized()) << "an empty application id does not start the network";
    EXPECT_EQ(log.count(LogLevel::Warning), 1) << "the empty id is logged";
    AdNetwork::initialize("app-1");
    EXPECT_TRUE(AdNetwork::isInitialized()) << "started";
    EXPECT_EQ(AdNetwork::appId(), "app-1") << "the application id is kept";
    // The rejected call with the empty id is counted too, so this is the number of calls and not
    // of successful starts.
    EXPECT_EQ(AdNetwork::initializeCount(), 2) << "both calls counted";
    EXPECT_TRUE(log.contains("app-1")) << "initialisation is logged with the id";
}

TEST_F(NetworkTest, LoadBeforeInitializeWorksButIsLogged) {
    AdNetwork::reset();
    Log::Capture log;
    // Created after the reset, since a reset destroys the ads that are alive at that moment.
    InterstitialAd ad("unit-i");
    ad.load(plainRequest());
    ad.load(plainRequest());
    AdNetwork::advance(1.0f);
    EXPECT_TRUE(ad.isLoaded()) << "a load never depends on initialisation order";
    EXPECT_EQ(log.count(LogLevel::Warning), 1) << "the early loads are logged once";
    EXPECT_TRUE(log.contains(LogLevel::Warning, "before the network is initialised")) << "the early load is logged";
}

TEST_F(NetworkTest, ResetDestroysEveryAdWithoutEventsAndRestoresDefaults) {
    AdNetwork::initialize("app-1");
    AdNetwork::setLoadDelay(3.0f);
    AdNetwork::setFillRate(0.0f);
    AdNetwork::setPauseAppInBackground(true);
    EventRecord rec;
    InterstitialAd ad("unit-i");
    rec.attach(ad.events(), "i");
    ad.load(plainRequest());
    // Only 1 of the 3 seconds has passed, so the load is still open when the reset comes. The
    // advance by 10 at the end goes well past its due time and would bring out an answer that had
    // survived.
    AdNetwork::advance(1.0f);

    AdNetwork::reset();
    EXPECT_TRUE(ad.isDestroyed()) << "reset destroys live ads";
    EXPECT_EQ(AdNetwork::liveAdCount(), 0) << "no live ads after reset";
    EXPECT_FALSE(AdNetwork::isInitialized()) << "stopped after reset";
    EXPECT_EQ(AdNetwork::initializeCount(), 0) << "initialise count cleared";
    EXPECT_FLOAT_EQ(AdNetwork::loadDelay(), 1.0f) << "delay back to default";
    EXPECT_FLOAT_EQ(AdNetwork::fillRate(), 1.0f) << "fill rate back to default";
    EXPECT_FALSE(AdNetwork::pauseAppInBackground()) << "pause flag back to default";
    EXPECT_DOUBLE_EQ(AdNetwork::time(), 0.0) << "clock back to zero";
    AdNetwork::advance(10.0f);
    EXPECT_TRUE(rec.events.empty()) << "the reset ad raises nothing, got " << rec.joined();
}

}  // namespace
