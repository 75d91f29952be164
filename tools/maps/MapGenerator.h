#pragma once
// Builds every picture of one candy map from its theme and a seed: the terrain (transparent sky,
// opaque ground with an outline), the hardness map the destructible terrain reads, the backdrop
// and the two menu previews. Same name and seed, same bytes.
#include <cstdint>
#include <string>

#include "MapImage.h"

namespace mapgen {

/// Density map size: half the terrain's resolution (it is sampled by position, not by pixel).
constexpr int DensityWidth = 1024;
constexpr int DensityHeight = 512;
/// Menu preview size.
constexpr int PreviewWidth = 512;
constexpr int PreviewHeight = 256;
/// Seed used by the build.
constexpr std::uint32_t DefaultSeed = 20261224u;

struct MapSet {
    std::string name;
    Image terrain;        ///< MapWidth × MapHeight; alpha 0 sky, 255 ground, a soft 1-pixel edge
    Image density;        ///< DensityWidth × DensityHeight; alpha = hardness (255 immune), colour white
    Image background;     ///< BackgroundWidth × BackgroundHeight, opaque
    Image preview;        ///< PreviewWidth × PreviewHeight, opaque
    Image previewLocked;  ///< the preview darkened, with a padlock
    int highestGround = -1;  ///< highest terrain row (y up) holding a solid pixel (alpha ≥ 128)
};

/// Generates one map; an unknown name gives a MapSet with empty images.
MapSet GenerateMap(const std::string& name, std::uint32_t seed);
/// Writes <name>.png, <name>_density.png, <name>_background.png, <name>_preview.png and
/// <name>_preview_locked.png into dir; false when a file cannot be written.
bool WriteMapSet(const MapSet& set, const std::string& dir);

}  // namespace mapgen
