/*
 * Forwards a banner's calls to the network or to the slot they share. Loading, opening and
 * destroying go through the network, while size, position and visibility are kept directly in the
 * slot.
 */
#include "engine/ads/BannerAd.h"

#include "engine/ads/AdNetwork.h"
#include "engine/ads/AdSlot.h"

namespace engine::ads {

BannerAd::BannerAd(std::string_view adUnitId, AdSize size, AdPosition position)
    : slot_(AdNetwork::createSlot(AdFormat::Banner, adUnitId)) {
    slot_->size = size;
    slot_->position = position;
}

// After an explicit destroy() this passes the same slot again, so the network's destroy has to
// accept repeats.
BannerAd::~BannerAd() { AdNetwork::destroy(slot_); }

const std::string& BannerAd::adUnitId() const { return slot_->adUnitId; }
AdSize BannerAd::size() const { return slot_->size; }
AdPosition BannerAd::position() const { return slot_->position; }
AdEvents& BannerAd::events() { return slot_->events; }

void BannerAd::load(const AdRequest& request) { AdNetwork::load(slot_, request); }
bool BannerAd::isLoaded() const { return slot_->loaded; }
bool BannerAd::isLoading() const { return slot_->pending; }
// Points into the slot, so it must not be kept beyond the slot's life.
const AdRequest* BannerAd::lastRequest() const { return slot_->lastRequest ? &*slot_->lastRequest : nullptr; }

// Sets only the flag: no load starts and no event is raised.
void BannerAd::show() { slot_->visible = true; }
void BannerAd::hide() { slot_->visible = false; }
bool BannerAd::isVisible() const { return slot_->visible; }

bool BannerAd::tap() {
    // A local owner: an opening listener may delete this banner.
    const std::shared_ptr<AdSlot> slot = slot_;
    return AdNetwork::open(slot);
}

void BannerAd::destroy() { AdNetwork::destroy(slot_); }
bool BannerAd::isDestroyed() const { return slot_->destroyed; }

}  // namespace engine::ads
