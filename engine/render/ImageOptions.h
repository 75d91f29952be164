#pragma once
// How an image asset is turned into a texture and a sprite. Options come from a sidecar file
// "<image>.sprite.json" beside the image and from a suffix on the asset path, the suffix winning:
//
//   "sprites/ball.svg?w=128&h=64&ppu=64&pivot=0.5,0&rect=0,0,64,64&filter=point&format=alpha"
//   sprites/ball.svg.sprite.json:
//     {"width": 128, "height": 64, "pixelsPerUnit": 64, "pivot": [0.5, 0], "rect": [0, 0, 64, 64],
//      "filter": "point", "format": "alpha", "readable": true}
//
// width/height: raster size of an SVG, keeping its aspect ratio (one alone sets that side; both:
// the largest size fitting inside them; neither: the SVG's own size); ignored for PNG. format "alpha" keeps only the image's alpha channel.
// Defaults: the whole image, pivot at the centre, 100 pixels per unit, bilinear, RGBA8.
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace engine {

struct ImageOptions {
    std::string file;  ///< the image's asset path without the suffix
    int width = 0;
    int height = 0;
    FilterMode filter = FilterMode::Bilinear;
    TextureFormat format = TextureFormat::RGBA8;
    bool readable = true;
    float pixelsPerUnit = 100.0f;
    Vec2 pivot{0.5f, 0.5f};
    std::optional<RectF> rect;

    /// Reads the sidecar (when there is one) and the path's suffix; bad values are logged and skipped.
    static ImageOptions parse(const std::string& assetPath);
    /// The asset path of the texture these options make (the file plus the texture's own options),
    /// so that sprites differing only in sprite options share one texture.
    std::string texturePath() const;
};

}  // namespace engine
