// Fuzz target: any bytes as an image file. The first byte picks PNG-or-other versus SVG, the texture
// format and a requested raster size; the rest is the file. Reading the declared size and decoding
// never crash; a decoded image is never larger than the limit a side, a PNG decodes at the size its
// header declares, and an image whose declared size is over the limit is never decoded.
#include <cstddef>
#include <cstdint>

#include "engine/render/ImageLoader.h"
#include "fuzz/FuzzSupport.h"

using engine::ImageLoader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::quietLog();
    if (size < 1) return 0;
    const std::uint8_t mode = data[0];
    const bool svg = mode & 1;
    const auto format = (mode & 2) ? engine::TextureFormat::Alpha8 : engine::TextureFormat::RGBA8;
    // Requested sizes of 0 (the image's own), small ones, and ones past the limit.
    static const int asks[] = {0, 0, 1, 7, 64, 300, 9000, 40000};
    const int askW = svg ? asks[(mode >> 2) & 7] : 0;
    const int askH = svg ? asks[(mode >> 5) & 7] : 0;
    const std::uint8_t* bytes = data + 1;
    const std::size_t n = size - 1;

    double w = -1, h = -1;
    const bool declared = ImageLoader::declaredSize(bytes, n, svg, w, h);
    if (declared) fuzzsupport::expect(w == w && h == h, "a declared size is a number");
    // Keep each run small: images the limit allows but that would take long to fill are not decoded.
    if (declared && askW == 0 && askH == 0 && w * h > 512.0 * 512.0 && w <= ImageLoader::MaxSide &&
        h <= ImageLoader::MaxSide)
        return 0;
    if (svg && (static_cast<double>(askW) * (askH ? askH : askW) > 512.0 * 512.0) && askW <= ImageLoader::MaxSide &&
        askH <= ImageLoader::MaxSide)
        return 0;
    auto texture = ImageLoader::decode(bytes, n, svg, askW, askH, format, "fuzz");
    if (!texture) return 0;
    fuzzsupport::expect(texture->width() >= 1 && texture->height() >= 1, "a decoded image has pixels");
    fuzzsupport::expect(texture->width() <= ImageLoader::MaxSide && texture->height() <= ImageLoader::MaxSide,
                        "a decoded image is within the limit a side");
    if (declared && !svg && n >= 8 && bytes[0] == 0x89 && bytes[1] == 'P') {
        fuzzsupport::expect(texture->width() == static_cast<int>(w) && texture->height() == static_cast<int>(h),
                            "a PNG decodes at the size its header declares");
    }
    return 0;
}
