#pragma once
// One candy map's look and shape. A theme answers, for every pixel of the terrain image, which
// material lies there (0 = sky), how that material is painted and how hard it is, and how the
// map's backdrop looks. The generator (MapGenerator) does the rest: edges, outline, files.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MapImage.h"

namespace mapgen {

/// Terrain image size in pixels, and its scale in the game.
constexpr int MapWidth = 2048;
constexpr int MapHeight = 1024;
constexpr float MapPixelsPerUnit = 50.0f;
/// Background picture size in pixels and its scale in the game (28 × 16 world units).
constexpr int BackgroundWidth = 1680;
constexpr int BackgroundHeight = 960;
constexpr float BackgroundPixelsPerUnit = 60.0f;

/// Materials every theme shares; themes number their own from FirstThemeMaterial.
enum : std::uint8_t { Sky = 0, Bedrock = 1, FirstThemeMaterial = 2 };

/// Density byte of the bedrock: stamps remove nothing from it.
constexpr std::uint8_t Immune = 255;

/// What the painter knows about one solid pixel.
struct Texel {
    int x = 0, y = 0;       ///< pixel, y up from the bottom row
    std::uint8_t mat = 0;   ///< material from MapTheme::Material
    int depth = 0;          ///< solid pixels between this one and the sky straight above (0 = top surface)
    int edge = 0;           ///< approximate distance in pixels to the nearest sky pixel, capped at 12
};

/// A painted pixel: colour and density (0 soft .. 255 immune to stamps).
struct Shade {
    Rgb colour;
    std::uint8_t density = 0;
};

/// Colours of a backdrop: sky gradient, sun, clouds, the far and the near skyline.
struct BackdropColours {
    Rgb skyTop, skyBottom, sun, cloud, far, nearLayer;
};

class MapTheme {
public:
    explicit MapTheme(std::uint32_t seed) : seed_(seed) {}
    virtual ~MapTheme() = default;

    /// The map's name ("Cream", ...), also the stem of its files.
    virtual std::string Name() const = 0;
    /// Material at a point of the terrain image (pixel units, y up); Sky where there is none.
    virtual std::uint8_t Material(float x, float y) const = 0;
    /// Colour and density of a solid pixel.
    virtual Shade Paint(const Texel& t) const = 0;
    /// Colour of the outline drawn along every edge between ground and sky.
    virtual Rgb Outline() const = 0;
    virtual BackdropColours Colours() const = 0;
    /// True where the skyline of `layer` (0 far, 1 near) covers backdrop pixel (x, y), y up.
    virtual bool Skyline(int layer, float x, float y) const = 0;

    /// Top of the immune bedrock band in column x (pixels from the bottom).
    float BedrockTop(float x) const;
    /// The bedrock's chocolate-biscuit paint.
    Shade PaintBedrock(const Texel& t) const;

protected:
    std::uint32_t seed_;
};

/// Names of the six maps in menu order: Cream, Cookie, Cake, Lollipop, Donut, Icecream.
const std::vector<std::string>& MapNames();
/// The theme of a map name from MapNames(); nullptr for any other name.
std::unique_ptr<MapTheme> MakeTheme(const std::string& name, std::uint32_t seed);

}  // namespace mapgen
