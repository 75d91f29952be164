#pragma once
// Working state of one banner or interstitial. The owner's BannerAd or InterstitialAd and the
// network share it, so it outlives its handle while one of its events is being raised. Only the ad
// classes and AdNetwork touch it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ads/AdEvents.h"
#include "engine/ads/AdRequest.h"
#include "engine/ads/AdTypes.h"

namespace engine::ads {

struct AdSlot : std::enable_shared_from_this<AdSlot> {
    AdSlot(AdFormat format, std::string_view adUnitId);

    /// "banner 'id'" or "interstitial 'id'", for log lines.
    std::string label() const;

    /// Raises one event; nothing runs once the ad is destroyed, also by one of the listeners.
    template <typename... Args, typename... Passed>
    void raise(AdListeners<Args...>& list, const Passed&... args) {
        // A listener may drop the last handle; keep the state (and so the list) alive.
        const std::shared_ptr<AdSlot> keep = shared_from_this();
        list.raise([this] { return !destroyed; }, args...);
    }

    AdFormat format;
    std::string adUnitId;
    AdEvents events;
    /// The request of the latest load, empty before the first.
    std::optional<AdRequest> lastRequest;
    bool destroyed = false;
    /// An ad is ready (an interstitial's is used up when it shows).
    bool loaded = false;
    /// A load is waiting for its answer.
    bool pending = false;
    /// Network time (unscaled seconds) at which the pending load answers.
    double readyAt = 0.0;
    /// Increases with every load, so a load replaced from inside a listener is not answered twice.
    std::uint64_t loadSerial = 0;
    /// Failure known when the load was asked for (empty: the fill rate decides).
    std::string presetFailure;

    AdSize size = AdSize::FullWidth;
    AdPosition position = AdPosition::Bottom;
    /// A banner is drawn when loaded and visible.
    bool visible = true;
};

}  // namespace engine::ads
