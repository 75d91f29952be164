#pragma once
// A banner ad: a strip at one edge of the screen, drawn by the interface layer while it is loaded
// and visible (AdNetwork::visibleBanner). Tapping it opens the full-screen placeholder for the
// banner's page. Destroying it (or the object going away) cancels its load; it raises nothing after.
#include <memory>
#include <string>
#include <string_view>

#include "engine/ads/AdEvents.h"
#include "engine/ads/AdRequest.h"
#include "engine/ads/AdTypes.h"

namespace engine::ads {

struct AdSlot;

class BannerAd {
public:
    /// A banner for this ad unit; it shows once loaded unless hidden. An empty id fails every load.
    explicit BannerAd(std::string_view adUnitId, AdSize size = AdSize::FullWidth,
                      AdPosition position = AdPosition::Bottom);
    /// Destroys the banner.
    ~BannerAd();
    BannerAd(const BannerAd&) = delete;
    BannerAd& operator=(const BannerAd&) = delete;

    const std::string& adUnitId() const;
    AdSize size() const;
    AdPosition position() const;
    /// Listeners for this banner's events; they are dropped when it is destroyed.
    AdEvents& events();

    /// Asks for an ad; loaded or failedToLoad follows from a later AdNetwork::advance(). A load
    /// while one is waiting replaces it; the current ad is dropped until the new one arrives.
    void load(const AdRequest& request);
    bool isLoaded() const;
    /// A load is waiting for its answer.
    bool isLoading() const;
    /// The request of the latest load; nullptr before the first.
    const AdRequest* lastRequest() const;

    /// Shows or hides the strip (a banner starts visible).
    void show();
    void hide();
    bool isVisible() const;
    /// The player tapped the strip: opens the placeholder and raises opening. False when the banner
    /// is not loaded, hidden, destroyed, or another placeholder is open.
    bool tap();

    /// Cancels any load and closes its placeholder without events; nothing is raised after this.
    void destroy();
    bool isDestroyed() const;

private:
    std::shared_ptr<AdSlot> slot_;
};

}  // namespace engine::ads
