/*
 * Simulates an ad network in memory: ads are requested, answered after a delay on a clock the
 * caller drives, shown one at a time and closed. A slot made by createSlot is marked pending by
 * load, answered as loaded or failed by a later advance, and put on screen by open until
 * closeShowing or destroy takes it off. The settings, clock, random generator, live slots and the
 * ad on screen sit in one shared state object, which reset replaces with a fresh one. Events reach
 * listeners through the slot, and flags are updated before each raise because a listener may call
 * back into these functions.
 */
#include "engine/ads/AdNetwork.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "engine/ads/AdRequest.h"
#include "engine/ads/AdSlot.h"
#include "engine/core/Log.h"

namespace engine::ads {
namespace {

constexpr float DefaultLoadDelay = 1.0f;
constexpr float DefaultFillRate = 1.0f;
constexpr std::uint32_t DefaultSeed = 1;
// Sums of per-frame float steps fall a hair short of the delay they add up to.
constexpr double TimeEpsilon = 1e-6;

const std::string EmptyAdUnitMessage = "ad unit id is empty";
const std::string NoFillMessage = "no fill: the network had no ad for this request";

struct NetworkState {
    bool initialized = false;
    std::string appId;
    int initializeCount = 0;
    /// The early-load warning is written once until the network starts.
    bool warnedNotInitialized = false;
    bool pauseAppInBackground = false;
    float loadDelay = DefaultLoadDelay;
    float fillRate = DefaultFillRate;
    std::uint32_t seed = DefaultSeed;
    // Must start from the same value as seed above, so that seed() reports what the generator was
    // really started with.
    std::mt19937 random{DefaultSeed};
    float autoCloseSeconds = 0.0f;
    double now = 0.0;
    // Counts up across all slots; the number identifies one particular load and breaks ties
    // between loads due at the same time.
    std::uint64_t loadSerial = 0;
    /// Live ads in creation order.
    std::vector<std::shared_ptr<AdSlot>> slots;
    std::shared_ptr<AdSlot> showing;
    double showingSince = 0.0;
};

NetworkState& state() {
    static NetworkState s;
    return s;
}

// std::mt19937 is specified bit for bit, unlike the standard distributions, so the
// same seed gives the same fills with every standard library.
float nextUnit() { return static_cast<float>(state().random() >> 8) * (1.0f / 16777216.0f); }

void answerFailure(const std::shared_ptr<AdSlot>& slot, const std::string& message) {
    Log::info("ads: " + slot->label() + " failed to load: " + message);
    slot->raise(slot->events.failedToLoad, message);
}

// Clears pending before raising anything, so a listener that asks for a new load straight away
// does not have its request wiped afterwards.
void answer(const std::shared_ptr<AdSlot>& slot) {
    NetworkState& s = state();
    slot->pending = false;
    // A preset failure returns before a random number is drawn, so such loads do not shift the
    // fill results of the others.
    if (!slot->presetFailure.empty()) {
        answerFailure(slot, slot->presetFailure);
        return;
    }
    // nextUnit lies in [0, 1), so a rate of 1 always fills and a rate of 0 never does. At 0.25, a
    // draw of 0.10 fills and a draw of 0.25 fails.
    if (nextUnit() >= s.fillRate) {
        answerFailure(slot, NoFillMessage);
        return;
    }
    slot->loaded = true;
    Log::info("ads: " + slot->label() + " loaded");
    slot->raise(slot->events.loaded);
}

AdView viewOf(const AdSlot& slot, float secondsShown) {
    AdView v;
    v.format = slot.format;
    v.adUnitId = slot.adUnitId;
    v.size = slot.size;
    v.position = slot.position;
    v.secondsShown = secondsShown;
    return v;
}

}  // namespace

void AdNetwork::initialize(std::string_view appId) {
    NetworkState& s = state();
    // Counted before the id is checked, so calls refused for an empty id are included. Such a call
    // also leaves an earlier successful initialisation in place.
    ++s.initializeCount;
    if (appId.empty()) {
        Log::warning("ads: cannot initialise the network: the application id is empty");
        return;
    }
    if (s.initialized) Log::info("ads: network initialised again, replacing '" + s.appId + "'");
    s.initialized = true;
    s.appId = std::string(appId);
    Log::info("ads: network initialised for application '" + s.appId + "'");
}

bool AdNetwork::isInitialized() { return state().initialized; }
const std::string& AdNetwork::appId() { return state().appId; }
int AdNetwork::initializeCount() { return state().initializeCount; }

void AdNetwork::setPauseAppInBackground(bool pause) { state().pauseAppInBackground = pause; }
bool AdNetwork::pauseAppInBackground() { return state().pauseAppInBackground; }

void AdNetwork::setLoadDelay(float seconds) { state().loadDelay = seconds > 0.0f ? seconds : 0.0f; }
float AdNetwork::loadDelay() { return state().loadDelay; }

void AdNetwork::setFillRate(float rate) {
    // std::clamp would hand NaN back unchanged, so it is replaced by the default first.
    state().fillRate = std::isnan(rate) ? DefaultFillRate : std::clamp(rate, 0.0f, 1.0f);
}
float AdNetwork::fillRate() { return state().fillRate; }

void AdNetwork::setSeed(std::uint32_t seed) {
    state().seed = seed;
    // Restarts the sequence even when the seed is the same, so the following loads repeat the same
    // draws.
    state().random.seed(seed);
}
std::uint32_t AdNetwork::seed() { return state().seed; }

void AdNetwork::setAutoCloseSeconds(float seconds) {
    state().autoCloseSeconds = seconds > 0.0f ? seconds : 0.0f;
}
float AdNetwork::autoCloseSeconds() { return state().autoCloseSeconds; }

void AdNetwork::advance(float unscaledSeconds) {
    NetworkState& s = state();
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected too;
    // it would otherwise stick in the clock for good.
    if (!(unscaledSeconds >= 0.0f) || std::isinf(unscaledSeconds)) {
        Log::warning("ads: ignoring a clock step that is negative or not finite");
        return;
    }
    s.now += unscaledSeconds;

    // Collect first: listeners may create, load or destroy ads; loads asked for now wait for a
    // later step even with no delay.
    struct Due {
        std::shared_ptr<AdSlot> slot;
        // The load that was due when collected; a mismatch later means that a listener has since
        // started another load on the slot.
        std::uint64_t serial;
    };
    std::vector<Due> due;
    for (const auto& slot : s.slots) {
        if (slot->pending && slot->readyAt <= s.now + TimeEpsilon) due.push_back({slot, slot->loadSerial});
    }
    // Answers go out by due time, then by request order. With a delay of 1, a load at 0 is due at
    // 1; if the delay drops to 0.2, a load at 0.5 is due at 0.7 and is answered first when one
    // step passes both.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return a.slot->readyAt != b.slot->readyAt ? a.slot->readyAt < b.slot->readyAt : a.serial < b.serial;
    });
    for (const Due& d : due) {
        // Listeners of an earlier answer may have destroyed this slot, reset the network or loaded
        // the slot again, so each entry is checked again just before its turn.
        if (d.slot->destroyed || !d.slot->pending || d.slot->loadSerial != d.serial) continue;
        answer(d.slot);
    }

    // Runs after the answers, so an ad opened by a loaded listener in this step has been shown for
    // 0 seconds here. An autoCloseSeconds of 0 turns automatic closing off.
    if (s.showing && s.autoCloseSeconds > 0.0f &&
        s.now - s.showingSince + TimeEpsilon >= s.autoCloseSeconds) {
        Log::info("ads: closing " + s.showing->label() + " by itself");
        closeShowing();
    }
}

double AdNetwork::time() { return state().now; }

std::optional<AdView> AdNetwork::showing() {
    const NetworkState& s = state();
    if (!s.showing) return std::nullopt;
    return viewOf(*s.showing, static_cast<float>(s.now - s.showingSince));
}

// The pointer refers to text owned by the slot, so it must not be kept beyond the slot's life.
// Null means that nothing, or a banner, is showing.
const char* AdNetwork::showingInterstitial() {
    const NetworkState& s = state();
    if (!s.showing || s.showing->format != AdFormat::Interstitial) return nullptr;
    return s.showing->adUnitId.c_str();
}

bool AdNetwork::closeShowing() {
    NetworkState& s = state();
    if (!s.showing) return false;
    // Cleared before raising, so a closed listener may show the next ad.
    const std::shared_ptr<AdSlot> slot = std::move(s.showing);
    Log::info("ads: " + slot->label() + " closed");
    slot->raise(slot->events.closed);
    return true;
}

bool AdNetwork::tapShowing() {
    // A copy of the pointer keeps the slot alive if a listener destroys the ad. The tap itself
    // does not close it.
    const std::shared_ptr<AdSlot> slot = state().showing;
    if (!slot) return false;
    Log::info("ads: " + slot->label() + " tapped through, leaving the application");
    slot->raise(slot->events.leavingApplication);
    return true;
}

std::optional<AdView> AdNetwork::visibleBanner() {
    const auto& slots = state().slots;
    // Walks from the newest slot back, so the most recently created banner that is loaded and
    // visible wins.
    for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
        const AdSlot& slot = **it;
        if (slot.format == AdFormat::Banner && slot.loaded && slot.visible) return viewOf(slot, 0.0f);
    }
    return std::nullopt;
}

int AdNetwork::liveAdCount() { return static_cast<int>(state().slots.size()); }

// Raises no closed event. Slots still held elsewhere stay marked as destroyed, so later load and
// open calls on them are refused.
void AdNetwork::reset() {
    NetworkState& s = state();
    for (const auto& slot : s.slots) {
        slot->destroyed = true;
        slot->pending = false;
        slot->loaded = false;
        slot->events = AdEvents{};
    }
    s = NetworkState{};
}

std::shared_ptr<AdSlot> AdNetwork::createSlot(AdFormat format, std::string_view adUnitId) {
    auto slot = std::make_shared<AdSlot>(format, adUnitId);
    state().slots.push_back(slot);
    return slot;
}

void AdNetwork::load(const std::shared_ptr<AdSlot>& slot, const AdRequest& request) {
    NetworkState& s = state();
    if (slot->destroyed) {
        Log::warning("ads: ignoring a load of " + slot->label() + ", which is destroyed");
        return;
    }
    if (!s.initialized && !s.warnedNotInitialized) {
        s.warnedNotInitialized = true;
        Log::warning("ads: loading " + slot->label() + " before the network is initialised");
    }
    slot->lastRequest = request;
    slot->loaded = false;
    slot->pending = true;
    // A new serial replaces a load still pending: the slot gets one answer, timed from this latest
    // request.
    slot->loadSerial = ++s.loadSerial;
    if (slot->adUnitId.empty()) {
        // Known at once, but still answered from the next step: a load never raises events itself.
        slot->presetFailure = EmptyAdUnitMessage;
        slot->readyAt = s.now;
    } else {
        slot->presetFailure.clear();
        // Fixed at request time, so a later setLoadDelay leaves loads already under way alone.
        slot->readyAt = s.now + s.loadDelay;
    }
    Log::info("ads: " + slot->label() + " loading");
}

bool AdNetwork::open(const std::shared_ptr<AdSlot>& slot) {
    NetworkState& s = state();
    if (slot->destroyed) return false;
    if (!slot->loaded) {
        Log::info("ads: " + slot->label() + " cannot show: no ad has loaded");
        return false;
    }
    if (slot->format == AdFormat::Banner && !slot->visible) return false;
    if (s.showing) {
        Log::info("ads: " + slot->label() + " cannot show: " + s.showing->label() + " is on screen");
        return false;
    }
    // Set before the opening event, so a listener can already query or close the ad; open still
    // returns true in that case.
    s.showing = slot;
    s.showingSince = s.now;
    // An interstitial's ad shows once; the next show needs a new load.
    if (slot->format == AdFormat::Interstitial) slot->loaded = false;
    Log::info("ads: " + slot->label() + " opening");
    slot->raise(slot->events.opening);
    return true;
}

bool AdNetwork::isShowing(const std::shared_ptr<AdSlot>& slot) { return slot && state().showing == slot; }

void AdNetwork::destroy(const std::shared_ptr<AdSlot>& slot) {
    if (!slot || slot->destroyed) return;
    NetworkState& s = state();
    slot->destroyed = true;
    slot->pending = false;
    slot->loaded = false;
    // Listeners may hold the ad's owner; drop them. Safe inside a raise, which works from a copy.
    slot->events = AdEvents{};
    // Taken off screen without a closed event, as the listeners were dropped just above.
    if (s.showing == slot) s.showing.reset();
    s.slots.erase(std::remove(s.slots.begin(), s.slots.end(), slot), s.slots.end());
    Log::info("ads: " + slot->label() + " destroyed");
}

}  // namespace engine::ads
