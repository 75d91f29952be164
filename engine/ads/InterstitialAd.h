#pragma once
// An interstitial ad: loaded ahead, then shown once as the full-screen placeholder until the player
// closes it (AdNetwork::closeShowing). Destroying it (or the object going away) cancels its load;
// it raises nothing after.
#include <memory>
#include <string>
#include <string_view>

#include "engine/ads/AdEvents.h"
#include "engine/ads/AdRequest.h"

namespace engine::ads {

struct AdSlot;

class InterstitialAd {
public:
    /// An interstitial for this ad unit. An empty id fails every load.
    explicit InterstitialAd(std::string_view adUnitId);
    /// Destroys the interstitial.
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    const std::string& adUnitId() const;
    /// Listeners for this interstitial's events; they are dropped when it is destroyed.
    AdEvents& events();

    /// Asks for an ad; loaded or failedToLoad follows from a later AdNetwork::advance(). A load
    /// while one is waiting replaces it; an ad already loaded is dropped.
    void load(const AdRequest& request);
    /// An ad has loaded and not been shown yet.
    bool isLoaded() const;
    /// A load is waiting for its answer.
    bool isLoading() const;
    /// The request of the latest load; nullptr before the first.
    const AdRequest* lastRequest() const;

    /// Opens the placeholder with the loaded ad and raises opening. Does nothing and returns false
    /// when no ad has loaded, the interstitial is destroyed, or another placeholder is open.
    bool show();
    /// This interstitial's placeholder is open.
    bool isShowing() const;

    /// Cancels any load and closes its placeholder without events; nothing is raised after this.
    void destroy();
    bool isDestroyed() const;

private:
    std::shared_ptr<AdSlot> slot_;
};

}  // namespace engine::ads
