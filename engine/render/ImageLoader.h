#pragma once
// Loads PNG and SVG images (SVG rasterised at the size its options ask for) through SDL2_image
// into textures, and full-image or rectangle sprites over them. Options: ImageOptions.h.
// Registered as the asset store's loaders for Texture and Sprite.
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

class ImageLoader {
public:
    /// Longest side, in pixels, of an image that is decoded; larger ones are refused from their
    /// header (or, for SVG, from their declared or requested size) before any pixel is made.
    static constexpr int MaxSide = 8192;

    /// Width and height an encoded image declares (PNG, JPEG, BMP headers; SVG width, height or
    /// viewBox); false when the format or size is not recognised. Units of SVG sizes are taken
    /// as pixels (mm, cm, in and pt converted at 96 per inch).
    static bool declaredSize(const std::uint8_t* bytes, size_t size, bool svg, double& width, double& height);
    /// The texture for an image asset path (with options); nullptr when missing or undecodable (logged).
    static std::unique_ptr<Texture> loadTexture(const std::string& assetPath);
    /// A sprite over the image's texture (loaded through the asset store, so shared); nullptr on failure.
    static std::unique_ptr<Sprite> loadSprite(const std::string& assetPath);
    /// Decodes PNG, JPEG, BMP or SVG bytes; svg selects the SVG path with the raster size (0 = the
    /// SVG's own). GIF images are refused: their decoder is unsafe on damaged files.
    static std::unique_ptr<Texture> decode(const std::uint8_t* bytes, size_t size, bool svg, int width, int height,
                                           TextureFormat format, const std::string& label);
};

}  // namespace engine
