/*
 * Gives the game a handle on one full-screen ad whose state lives in a slot shared with the
 * network. Loading, showing and destroying are passed to the network, and the loaded and pending
 * flags are read straight from the slot.
 */
#include "engine/ads/InterstitialAd.h"

#include "engine/ads/AdNetwork.h"
#include "engine/ads/AdSlot.h"

namespace engine::ads {

InterstitialAd::InterstitialAd(std::string_view adUnitId)
    : slot_(AdNetwork::createSlot(AdFormat::Interstitial, adUnitId)) {}

InterstitialAd::~InterstitialAd() { AdNetwork::destroy(slot_); }

const std::string& InterstitialAd::adUnitId() const { return slot_->adUnitId; }
AdEvents& InterstitialAd::events() { return slot_->events; }

void InterstitialAd::load(const AdRequest& request) { AdNetwork::load(slot_, request); }
bool InterstitialAd::isLoaded() const { return slot_->loaded; }
bool InterstitialAd::isLoading() const { return slot_->pending; }
// The pointer leads into the slot, so copy the request if it must outlive the ad.
const AdRequest* InterstitialAd::lastRequest() const {
    return slot_->lastRequest ? &*slot_->lastRequest : nullptr;
}

bool InterstitialAd::show() {
    // A local owner: an opening listener may delete this interstitial.
    const std::shared_ptr<AdSlot> slot = slot_;
    return AdNetwork::open(slot);
}

// Asked of the network, since the slot has no flag for being on screen.
bool InterstitialAd::isShowing() const { return AdNetwork::isShowing(slot_); }

void InterstitialAd::destroy() { AdNetwork::destroy(slot_); }
bool InterstitialAd::isDestroyed() const { return slot_->destroyed; }

}  // namespace engine::ads
