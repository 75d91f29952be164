/*
 * Checks the life of an interstitial ad on the simulated network: loading, failing, showing,
 * tapping through, closing and being destroyed at awkward moments. load() only queues a request.
 * The answer arrives in a later AdNetwork::advance() call, which is the tests' only clock, and
 * show() then opens the single placeholder that ads share. Listeners write into one ordered list,
 * so the tests can check the sequence of events as well as their number. The network's state is
 * global, so the fixture resets it between tests and the table-driven tests reset it between rows.
 */
#include <memory>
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
using engine::ads::AdNetwork;
using engine::ads::AdRequest;
using engine::ads::InterstitialAd;

namespace {

// The listeners hold a pointer to the record, so the record has to outlive the ad. The tests keep
// to this by declaring the record first, since locals are destroyed in reverse order.
class InterstitialTest : public AdsTest {
protected:
    /// A loaded interstitial whose events go to `record` under "i".
    std::unique_ptr<InterstitialAd> loadedAd(EventRecord& record) {
        auto ad = std::make_unique<InterstitialAd>("unit-i");
        record.attach(ad->events(), "i");
        ad->load(plainRequest());
        // Advancing by exactly the current delay answers the load whatever delay a test has set,
        // so the ad returned is loaded and the record already holds "i:loaded".
        AdNetwork::advance(AdNetwork::loadDelay());
        return ad;
    }
};

// Each row gives the number of steps after which the load must still be waiting, and one more step
// must answer it. For a 0.5 s delay in 0.1 s steps, four steps reach 0.4 s and the fifth reaches
// 0.5 s. The 2.7 s row requires the comparison to forgive a tiny rounding gap, or the answer would
// slip to a fourth step.
TEST_F(InterstitialTest, LoadAnswersAfterTheDelayAndNotBefore) {
    struct Case {
        float delay;
        float step;
        int stepsBeforeLoaded;  // the load must answer on the step after these
    };
    const Case cases[] = {
        {1.0f, 1.0f / 60.0f, 59},  // the default delay at 60 frames a second
        {0.5f, 0.1f, 4},
        {2.0f, 0.25f, 7},
        {2.7f, 0.9f, 2},  // three float steps add up a hair short of the float delay
        {0.0f, 0.0f, 0},  // no delay still waits for the next step
    };
    for (const Case& c : cases) {
        // Rows share the global network, so the delay and any ad state from the previous row are
        // cleared before this row's delay is set.
        adtest::freshNetwork();
        AdNetwork::setLoadDelay(c.delay);
        EventRecord rec;
        InterstitialAd ad("unit-i");
        rec.attach(ad.events(), "i");
        ad.load(plainRequest());
        const std::string name = "delay " + std::to_string(c.delay) + " step " + std::to_string(c.step);
        // Raising nothing inside load() lets a caller finish its own work before any listener
        // runs, even when the delay is zero.
        EXPECT_TRUE(rec.events.empty()) << name << ": load() itself raises nothing";
        EXPECT_TRUE(ad.isLoading()) << name << ": a load is waiting";
        for (int i = 0; i < c.stepsBeforeLoaded; ++i) AdNetwork::advance(c.step);
        EXPECT_FALSE(ad.isLoaded()) << name << ": not loaded before the delay has passed";
        EXPECT_TRUE(rec.events.empty()) << name << ": no event before the delay, got " << rec.joined();
        AdNetwork::advance(c.step);
        EXPECT_TRUE(ad.isLoaded()) << name << ": loaded once the delay has passed";
        EXPECT_FALSE(ad.isLoading()) << name << ": nothing waiting after the answer";
        EXPECT_EQ(rec.events, std::vector<std::string>{"i:loaded"}) << name << ": exactly one loaded event";
        // A long extra step shows that the answered load has left the queue and is not answered
        // again.
        AdNetwork::advance(10.0f);
        EXPECT_EQ(rec.events.size(), 1u) << name << ": a load answers once, got " << rec.joined();
    }
}

// The delay is written out here rather than read from loadDelay(), so a changed default makes this
// test fail. The two steps add up to 0.99 s and then 1.0 s.
TEST_F(InterstitialTest, DefaultDelayIsOneSecond) {
    EventRecord rec;
    InterstitialAd ad("unit-i");
    rec.attach(ad.events(), "i");
    ad.load(plainRequest());
    AdNetwork::advance(0.99f);
    EXPECT_FALSE(ad.isLoaded()) << "not loaded 0.99 s after the load with the default delay";
    AdNetwork::advance(0.01f);
    EXPECT_TRUE(ad.isLoaded()) << "loaded 1.0 s after the load with the default delay";
}

// Covers both ways a load can fail. The fill rate of 0 makes the first row fail despite a good id,
// while the second row has a full fill rate, so only the empty id can be to blame.
TEST_F(InterstitialTest, FailuresCarryTheirMessage) {
    struct Case {
        const char* name;
        const char* adUnitId;
        float fillRate;
        const char* message;
    };
    const Case cases[] = {
        {"no fill", "unit-i", 0.0f, "no fill"},
        {"empty ad unit id", "", 1.0f, "ad unit id is empty"},
    };
    for (const Case& c : cases) {
        adtest::freshNetwork();
        AdNetwork::setFillRate(c.fillRate);
        // Captures the log separately for each row, so a message logged by an earlier row cannot
        // satisfy this one.
        Log::Capture log;
        EventRecord rec;
        InterstitialAd ad(c.adUnitId);
        rec.attach(ad.events(), "i");
        ad.load(plainRequest());
        EXPECT_TRUE(rec.events.empty()) << c.name << ": even a known failure is not raised inside load()";
        AdNetwork::advance(AdNetwork::loadDelay());
        ASSERT_EQ(rec.events.size(), 1u) << c.name << ": exactly one event, got " << rec.joined();
        // rfind() with start position 0 can match only at the very beginning, so a result of 0
        // means the event starts with this prefix.
        EXPECT_EQ(rec.events[0].rfind("i:failed:", 0), 0u) << c.name << ": a failed event, got " << rec.events[0];
        EXPECT_NE(rec.events[0].find(c.message), std::string::npos)
            << c.name << ": the message says '" << c.message << "', got " << rec.events[0];
        EXPECT_TRUE(log.contains(c.message)) << c.name << ": the failure is logged with its message";
        EXPECT_FALSE(ad.isLoaded()) << c.name << ": nothing loaded after a failure";
        EXPECT_FALSE(ad.show()) << c.name << ": a failed interstitial does not show";
    }
}

// The default one-second delay is still in force, yet a step of zero length is enough. An empty id
// is refused on the next step instead of waiting out the delay, but still not inside load().
TEST_F(InterstitialTest, EmptyAdUnitIdFailsWithoutWaitingForTheDelay) {
    EventRecord rec;
    InterstitialAd ad("");
    rec.attach(ad.events(), "i");
    ad.load(plainRequest());
    AdNetwork::advance(0.0f);
    EXPECT_EQ(rec.events, std::vector<std::string>{"i:failed:ad unit id is empty"})
        << "the empty id fails on the next step, got " << rec.joined();
}

TEST_F(InterstitialTest, ALaterLoadReplacesTheWaitingOne) {
    EventRecord rec;
    InterstitialAd ad("unit-i");
    rec.attach(ad.events(), "i");
    ad.load(AdRequest::Builder().addKeyword("first").build());
    AdNetwork::advance(0.5f);
    ad.load(AdRequest::Builder().addKeyword("second").build());
    // The clock now stands 1.1 s after the first load but only 0.6 s after the second. An event
    // here would mean the first load was still queued or that its elapsed time was carried over.
    // The 0.4 s step below brings the second load to its full second.
    AdNetwork::advance(0.6f);
    EXPECT_TRUE(rec.events.empty()) << "the first load's time does not count for the second, got " << rec.joined();
    AdNetwork::advance(0.4f);
    EXPECT_EQ(rec.events, std::vector<std::string>{"i:loaded"}) << "one answer, for the second load";
    ASSERT_NE(ad.lastRequest(), nullptr) << "the latest request is kept";
    EXPECT_EQ(ad.lastRequest()->keywords(), std::vector<std::string>{"second"}) << "the second request is kept";
}

// The ad is destroyed halfway through its delay while the object itself stays alive. The network
// must drop it at once, and the object must then refuse both a new load and show(), however much
// time passes.
TEST_F(InterstitialTest, DestroyCancelsTheLoadAndEverythingAfter) {
    EventRecord rec;
    InterstitialAd ad("unit-i");
    rec.attach(ad.events(), "i");
    ad.load(plainRequest());
    AdNetwork::advance(0.5f);
    ad.destroy();
    EXPECT_TRUE(ad.isDestroyed()) << "destroyed";
    EXPECT_EQ(AdNetwork::liveAdCount(), 0) << "the network drops a destroyed ad";
    AdNetwork::advance(5.0f);
    ad.load(plainRequest());
    AdNetwork::advance(5.0f);
    EXPECT_FALSE(ad.isLoaded()) << "a destroyed interstitial never loads";
    EXPECT_FALSE(ad.show()) << "a destroyed interstitial never shows";
    EXPECT_TRUE(rec.events.empty()) << "no event after destroy, got " << rec.joined();
}

// Deleting the ad while it is on screen must also free the placeholder, since the network would
// otherwise still refer to a deleted ad. No closed event is raised, so code that waits for one to
// resume the game will not hear from an ad destroyed this way.
TEST_F(InterstitialTest, DestroyWhileShowingClosesSilently) {
    EventRecord rec;
    auto ad = loadedAd(rec);
    ASSERT_TRUE(ad->show()) << "a loaded interstitial shows";
    ad.reset();
    EXPECT_EQ(AdNetwork::showingInterstitial(), nullptr) << "the placeholder goes with its interstitial";
    EXPECT_FALSE(AdNetwork::closeShowing()) << "nothing left to close";
    EXPECT_EQ(rec.events, (std::vector<std::string>{"i:loaded", "i:opening"}))
        << "no closed event for a destroyed interstitial, got " << rec.joined();
}

// Each event in turn: the first listener destroys the ad (by destroy() or by deleting it); the
// second listener of that event and every later event must stay silent.
TEST_F(InterstitialTest, DestroyInsideItsOwnEventSilencesTheRest) {
    enum class Event { Loaded, Failed, Opening, Leaving, Closed };
    struct Case {
        const char* name;
        Event event;
        // True deletes the ad object inside the listener; false calls destroy() and leaves the
        // object alive. Deletion is the harsher case, because the code raising the event may not
        // touch the ad again.
        bool deleteObject;
    };
    const Case cases[] = {
        {"loaded, destroy()", Event::Loaded, false},   {"loaded, delete", Event::Loaded, true},
        {"failed, destroy()", Event::Failed, false},   {"failed, delete", Event::Failed, true},
        {"opening, destroy()", Event::Opening, false}, {"opening, delete", Event::Opening, true},
        {"leaving, destroy()", Event::Leaving, false}, {"leaving, delete", Event::Leaving, true},
        {"closed, destroy()", Event::Closed, false},   {"closed, delete", Event::Closed, true},
    };
    for (const Case& c : cases) {
        adtest::freshNetwork();
        if (c.event == Event::Failed) AdNetwork::setFillRate(0.0f);
        auto ad = std::make_unique<InterstitialAd>("unit-i");
        std::vector<std::string> calls;
        // Captures the pointer by reference, so after a deletion the test body below sees it as
        // null. Nothing is done after the ad is destroyed, because the listener being run belongs
        // to that ad's events.
        auto destroyer = [&] {
            calls.push_back("destroyer");
            if (c.deleteObject) ad.reset();
            else ad->destroy();
        };
        auto after = [&] { calls.push_back("after"); };
        auto& e = ad->events();
        // Failed has no branch of its own and falls through to closed, but the list goes unused in
        // that case: failure listeners take a message, so they are added separately below.
        auto& list = c.event == Event::Loaded    ? e.loaded
                     : c.event == Event::Opening ? e.opening
                     : c.event == Event::Leaving ? e.leavingApplication
                                                 : e.closed;
        if (c.event == Event::Failed) {
            e.failedToLoad.add([&](const std::string&) { destroyer(); });
            e.failedToLoad.add([&](const std::string&) { after(); });
        } else {
            list.add(destroyer);
            list.add(after);
        }
        // Every other event is watched too: none may follow the destruction.
        InterstitialAd* raw = ad.get();
        if (c.event != Event::Opening) raw->events().opening.add([&] { calls.push_back("opening"); });
        if (c.event != Event::Closed) raw->events().closed.add([&] { calls.push_back("closed"); });

        // The raw pointer is still valid here, as destruction happens only inside an event and
        // load() raises none.
        raw->load(plainRequest());
        AdNetwork::advance(1.0f);
        // By now the ad may have been deleted, destroyed or never loaded, so the pointer is tested
        // before anything is called on it. For the opening rows the destroyer runs inside this
        // show() call.
        if (ad && !ad->isDestroyed() && ad->isLoaded()) ad->show();
        // Only the leaving and closed rows need a tap. In the leaving rows it triggers the
        // destroyer, and in the closed rows the ad survives it and is destroyed by the close on
        // the next line.
        if (c.event == Event::Leaving || c.event == Event::Closed) AdNetwork::tapShowing();
        if (c.event == Event::Closed) AdNetwork::closeShowing();
        // Gives a placeholder left open by mistake the chance to raise a closed event, which would
        // then appear in the calls. Where the ad was properly destroyed this does nothing.
        AdNetwork::closeShowing();
        AdNetwork::advance(5.0f);

        // The leaving and closed rows must first open the ad, so "opening" comes before
        // "destroyer". In the other rows the destroyer is the first call, and "after" may appear
        // in none of them.
        const std::vector<std::string> expected =
            c.event == Event::Leaving || c.event == Event::Closed
                ? std::vector<std::string>{"opening", "destroyer"}
                : std::vector<std::string>{"destroyer"};
        std::string got;
        for (const auto& s : calls) got += s + " ";
        EXPECT_EQ(calls, expected) << c.name << ": nothing runs after the destroying listener, got " << got;
        EXPECT_EQ(AdNetwork::liveAdCount(), 0) << c.name << ": the ad is gone from the network";
        EXPECT_EQ(AdNetwork::showingInterstitial(), nullptr) << c.name << ": no placeholder left";
    }
}

// Both loads fall due in the same step, and the first ad's listener deletes the second while that
// step is still being worked through. The network must therefore notice that an ad has gone before
// answering it. The result also relies on the first ad being answered first. The second step shows
// that the deleted ad's answer was dropped and not merely put off.
TEST_F(InterstitialTest, DestroyingAnotherAdDueInTheSameStepSilencesIt) {
    EventRecord rec;
    InterstitialAd first("unit-a");
    auto second = std::make_unique<InterstitialAd>("unit-b");
    rec.attach(first.events(), "a");
    rec.attach(second->events(), "b");
    first.events().loaded.add([&] { second.reset(); });
    first.load(plainRequest());
    second->load(plainRequest());
    AdNetwork::advance(1.0f);
    AdNetwork::advance(1.0f);
    EXPECT_EQ(rec.events, std::vector<std::string>{"a:loaded"})
        << "the second ad, destroyed by the first one's listener, raises nothing, got " << rec.joined();
}

// Brings a new ad to each stage and then checks that isLoaded(), show(), the showing state, the
// placeholder and the opening event all agree. Only the loaded stage may show.
TEST_F(InterstitialTest, ShowsOnlyWhenLoaded) {
    enum class Stage { New, Loading, Failed, Loaded, AlreadyShown, Destroyed };
    struct Case {
        const char* name;
        Stage stage;
        bool shows;
    };
    const Case cases[] = {
        {"never loaded", Stage::New, false},        {"still loading", Stage::Loading, false},
        {"failed to load", Stage::Failed, false},   {"loaded", Stage::Loaded, true},
        {"already shown once", Stage::AlreadyShown, false}, {"destroyed after loading", Stage::Destroyed, false},
    };
    for (const Case& c : cases) {
        adtest::freshNetwork();
        if (c.stage == Stage::Failed) AdNetwork::setFillRate(0.0f);
        EventRecord rec;
        InterstitialAd ad("unit-i");
        if (c.stage != Stage::New) ad.load(plainRequest());
        // One second answers the load for the failed, loaded, already shown and destroyed stages.
        // The loading stage skips it, so its request is still waiting when show() is tried.
        if (c.stage != Stage::New && c.stage != Stage::Loading) AdNetwork::advance(1.0f);
        if (c.stage == Stage::AlreadyShown) {
            ad.show();
            AdNetwork::closeShowing();
        }
        if (c.stage == Stage::Destroyed) ad.destroy();
        // Attached only after the stage is set up, so the opening raised by the earlier show() of
        // the already shown stage is not counted.
        rec.attach(ad.events(), "i");

        // Has to come before show(), because showing uses up the loaded ad and isLoaded() would
        // then be false in the successful row too.
        EXPECT_EQ(ad.isLoaded(), c.shows) << c.name << ": isLoaded() says whether show() can work";
        EXPECT_EQ(ad.show(), c.shows) << c.name << ": show() result";
        EXPECT_EQ(ad.isShowing(), c.shows) << c.name << ": showing state";
        EXPECT_EQ(AdNetwork::showingInterstitial() != nullptr, c.shows) << c.name << ": placeholder open";
        EXPECT_EQ(rec.count("i:opening"), c.shows ? 1 : 0) << c.name << ": opening raised only when shown";
    }
}

// Walks through a complete showing. Tapping raises leaving but keeps the placeholder open, and
// only closing it ends the showing. The refused close and tap at the end must add no events, which
// the final list confirms.
TEST_F(InterstitialTest, OpeningLeavingAndClosingComeInOrder) {
    EventRecord rec;
    auto ad = loadedAd(rec);
    EXPECT_EQ(AdNetwork::showingInterstitial(), nullptr) << "nothing on screen before show()";
    ASSERT_TRUE(ad->show()) << "a loaded interstitial shows";
    ASSERT_NE(AdNetwork::showingInterstitial(), nullptr) << "the placeholder is open";
    EXPECT_STREQ(AdNetwork::showingInterstitial(), "unit-i") << "the placeholder names its ad unit";
    EXPECT_FALSE(ad->isLoaded()) << "an interstitial's ad is used up by showing it";
    // Thirty seconds pass with auto-close left at its default, so the placeholder must stay open
    // until closeShowing() is called.
    AdNetwork::advance(30.0f);
    EXPECT_TRUE(ad->isShowing()) << "without auto-close the placeholder waits for the player";
    EXPECT_TRUE(AdNetwork::tapShowing()) << "the player taps the ad";
    EXPECT_TRUE(ad->isShowing()) << "tapping through leaves the placeholder open";
    EXPECT_TRUE(AdNetwork::closeShowing()) << "the player closes the placeholder";
    EXPECT_FALSE(ad->isShowing()) << "closed";
    EXPECT_EQ(AdNetwork::showingInterstitial(), nullptr) << "no placeholder after closing";
    EXPECT_FALSE(AdNetwork::closeShowing()) << "closing twice does nothing";
    EXPECT_FALSE(AdNetwork::tapShowing()) << "tapping with nothing open does nothing";
    EXPECT_EQ(rec.events, (std::vector<std::string>{"i:loaded", "i:opening", "i:leaving", "i:closed"}))
        << "events in order, got " << rec.joined();
}

TEST_F(InterstitialTest, OnePlaceholderAtATimeAndClosedMayShowTheNext) {
    EventRecord rec;
    InterstitialAd a("unit-a");
    InterstitialAd b("unit-b");
    rec.attach(a.events(), "a");
    rec.attach(b.events(), "b");
    a.load(plainRequest());
    b.load(plainRequest());
    AdNetwork::advance(1.0f);
    ASSERT_TRUE(a.show()) << "the first interstitial shows";
    EXPECT_FALSE(b.show()) << "a second interstitial cannot show over the first";
    EXPECT_TRUE(b.isLoaded()) << "the refused show keeps the second one's ad";
    // The network must give up the placeholder before it raises closed, or this show() would be
    // refused as it was above. The record was attached before this listener, so "a:closed" is
    // written ahead of "b:opening".
    a.events().closed.add([&] { EXPECT_TRUE(b.show()) << "a closed listener can show the next ad"; });
    AdNetwork::closeShowing();
    EXPECT_STREQ(AdNetwork::showingInterstitial(), "unit-b") << "the second interstitial is on screen";
    EXPECT_EQ(rec.events, (std::vector<std::string>{"a:loaded", "b:loaded", "a:opening", "a:closed", "b:opening"}))
        << "events in order, got " << rec.joined();
}

// The time open counts from show(), not from the load. Twenty-nine steps of 0.1 s reach 2.9 s and
// the thirtieth reaches the limit of 3 s.
TEST_F(InterstitialTest, AutoCloseClosesAfterItsTime) {
    AdNetwork::setAutoCloseSeconds(3.0f);
    EventRecord rec;
    auto ad = loadedAd(rec);
    ASSERT_TRUE(ad->show()) << "a loaded interstitial shows";
    for (int i = 0; i < 29; ++i) AdNetwork::advance(0.1f);
    EXPECT_TRUE(ad->isShowing()) << "still open at 2.9 s of 3";
    ASSERT_TRUE(AdNetwork::showing().has_value()) << "the placeholder is open";
    // Adding 0.1 repeatedly in floating point builds up small errors, so the time is compared
    // within a tolerance instead of exactly.
    EXPECT_NEAR(AdNetwork::showing()->secondsShown, 2.9f, 1e-4f) << "the placeholder tells how long it has been open";
    AdNetwork::advance(0.1f);
    EXPECT_FALSE(ad->isShowing()) << "closed by itself at 3 s";
    EXPECT_EQ(rec.count("i:closed"), 1) << "auto-close raises closed once, got " << rec.joined();
}

// Calling load() on a loaded ad gives up that ad immediately, before the new request is answered.
// Code that reloads too early therefore has nothing to show for the length of the delay.
TEST_F(InterstitialTest, LoadIsReplacedWhenLoadedAgain) {
    EventRecord rec;
    auto ad = loadedAd(rec);
    ad->load(plainRequest());
    EXPECT_FALSE(ad->isLoaded()) << "a new load drops the loaded ad until it answers";
    EXPECT_FALSE(ad->show()) << "nothing to show while the new load waits";
    AdNetwork::advance(1.0f);
    EXPECT_TRUE(ad->show()) << "the new ad shows";
}

}  // namespace
