/*
 * Sets up an ad's shared state and words its log label, such as banner 'home'.
 */
#include "engine/ads/AdSlot.h"

namespace engine::ads {

AdSlot::AdSlot(AdFormat format, std::string_view adUnitId) : format(format), adUnitId(adUnitId) {}

std::string AdSlot::label() const {
    return std::string(format == AdFormat::Banner ? "banner '" : "interstitial '") + adUnitId + "'";
}

}  // namespace engine::ads
