#pragma once
// The five events that a banner or an interstitial raises. Listeners are added by the ad's owner;
// none of them runs after the ad is destroyed.
#include <string>

#include "engine/ads/AdListeners.h"

namespace engine::ads {

struct AdEvents {
    /// A load finished with an ad ready to display.
    AdListeners<> loaded;
    /// A load finished without an ad; the argument says why (for example "ad unit id is empty").
    AdListeners<const std::string&> failedToLoad;
    /// The full-screen placeholder opened for this ad.
    AdListeners<> opening;
    /// The full-screen placeholder of this ad was closed.
    AdListeners<> closed;
    /// The player tapped through the ad, which would leave the application.
    AdListeners<> leavingApplication;
};

}  // namespace engine::ads
