#pragma once
// The simulated advertising network. There is no real network: a load answers after a set delay
// of unscaled time, and finds an ad by a fill rate drawn from the network's own seeded random
// generator, so a run is repeatable. Time moves only through advance(), which the main loop calls
// once a frame and tests call directly. Events are raised from advance(), show(), closeShowing()
// and tapShowing(), never from inside load().
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ads/AdTypes.h"

namespace engine::ads {

class AdRequest;
struct AdSlot;

class AdNetwork {
public:
    /// Starts the network for this application id. An empty id is logged and leaves it stopped;
    /// a later call replaces the id. Loads before initialisation still work (the first is logged).
    static void initialize(std::string_view appId);
    static bool isInitialized();
    /// The application id given to initialize(); empty before.
    static const std::string& appId();
    /// Calls of initialize() since the last reset(), including ignored ones.
    static int initializeCount();

    /// Whether the application pauses while a full-screen ad is shown (where the platform allows).
    /// Default false; the interface layer reads it.
    static void setPauseAppInBackground(bool pause);
    static bool pauseAppInBackground();

    /// Unscaled seconds from load() to its answer. Default 1; negative or NaN counts as 0.
    static void setLoadDelay(float seconds);
    static float loadDelay();
    /// Chance that a load finds an ad, clamped to [0, 1]. Default 1 (always fills).
    static void setFillRate(float rate);
    static float fillRate();
    /// Reseeds the network's random generator. Default seed 1.
    static void setSeed(std::uint32_t seed);
    static std::uint32_t seed();
    /// Closes the full-screen placeholder by itself after this many unscaled seconds, for headless
    /// runs. 0 (the default) or less: never.
    static void setAutoCloseSeconds(float seconds);
    static float autoCloseSeconds();

    /// Moves the clock on by unscaled seconds: answers the loads that fall due, in the order they
    /// fall due, then auto-closes the placeholder when its time is up. Negative or NaN is ignored.
    static void advance(float unscaledSeconds);
    /// Unscaled seconds advanced since reset().
    static double time();

    /// The full-screen placeholder (an interstitial, or a banner's tapped-through page), if open.
    static std::optional<AdView> showing();
    /// Ad unit id of the interstitial on screen, nullptr when none; valid until it closes.
    static const char* showingInterstitial();
    /// The player closed the placeholder: it goes and its ad raises closed. False when none is open.
    static bool closeShowing();
    /// The player tapped the placeholder's body: its ad raises leavingApplication (the placeholder
    /// stays). False when none is open.
    static bool tapShowing();
    /// The banner strip to draw: the newest banner that is loaded and visible, if any.
    static std::optional<AdView> visibleBanner();
    /// Banners and interstitials created and not yet destroyed.
    static int liveAdCount();

    /// Destroys every ad (raising nothing) and restores the settings, the seed and the clock.
    static void reset();

private:
    friend class BannerAd;
    friend class InterstitialAd;

    static std::shared_ptr<AdSlot> createSlot(AdFormat format, std::string_view adUnitId);
    static void load(const std::shared_ptr<AdSlot>& slot, const AdRequest& request);
    /// Opens the placeholder for the slot and raises opening; false when it cannot show now.
    static bool open(const std::shared_ptr<AdSlot>& slot);
    static bool isShowing(const std::shared_ptr<AdSlot>& slot);
    static void destroy(const std::shared_ptr<AdSlot>& slot);
};

}  // namespace engine::ads
