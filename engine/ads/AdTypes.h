#pragma once
// Small value types shared by the ad classes.
#include <string>

namespace engine::ads {

/// What kind of ad a slot holds.
enum class AdFormat { Banner, Interstitial };

/// Banner sizes: Standard is a fixed 320x50 strip, FullWidth spans the screen's width with a height
/// that follows the screen.
enum class AdSize { Standard, FullWidth };

/// Edge of the screen a banner sits at.
enum class AdPosition { Top, Bottom };

/// What the interface layer needs to draw an ad: the full-screen placeholder or a banner strip.
struct AdView {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    /// Meaningful for banners only.
    AdSize size = AdSize::FullWidth;
    AdPosition position = AdPosition::Bottom;
    /// Unscaled seconds since the placeholder opened (0 for a banner strip).
    float secondsShown = 0.0f;
};

}  // namespace engine::ads
