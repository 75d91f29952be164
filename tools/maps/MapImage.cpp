/*
 * Stores float colours as 8-bit pixels and packs a finished image into the bytes of a PNG file.
 * Writing a pixel clamps and rounds its channels, and reading divides them back, so that sampling
 * and mixing work in floats. Encoding copies the rows in reverse order into one filtered buffer,
 * compresses it with zlib and frames the result in chunks. Writing to disk encodes first and takes
 * an empty result as failure.
 */
#include "MapImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include <zlib.h>

namespace mapgen {

Rgb Hex(std::uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f};
}

Rgb Mix(Rgb a, Rgb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }

// Negative sizes become 0, and new pixels are zero in all four bytes, so transparent black. The
// buffer size reads width_ and height_, which works because they are declared before bytes_.
Image::Image(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      bytes_(static_cast<std::size_t>(width_) * height_ * 4, 0) {}

namespace {
// Clamping comes before rounding so that the cast cannot wrap: 1.2 gives 255, and 0.5 gives 127.5,
// rounded to 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

void Image::set(int x, int y, Rgb c, std::uint8_t alpha) {
    std::uint8_t* p = at(x, y);
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = alpha;
}

Rgb Image::rgb(int x, int y) const {
    const std::uint8_t* p = at(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}

Rgb Image::sample(float x, float y) const {
    // Subtracting 0.5 moves pixel centres onto whole numbers: x = 10.5 gives fx = 10 and tx = 0,
    // so pixel 10 alone. The image must have at least one pixel, or the upper bound drops below 0.
    const float fx = std::clamp(x - 0.5f, 0.0f, static_cast<float>(width_ - 1));
    const float fy = std::clamp(y - 0.5f, 0.0f, static_cast<float>(height_ - 1));
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, width_ - 1), y1 = std::min(y0 + 1, height_ - 1);
    const float tx = fx - x0, ty = fy - y0;
    const Rgb a = Mix(rgb(x0, y0), rgb(x1, y0), tx);
    const Rgb b = Mix(rgb(x0, y1), rgb(x1, y1), tx);
    return Mix(a, b, ty);
}

namespace {

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data, std::size_t size) {
    PutU32(out, static_cast<std::uint32_t>(size));
    // Taken after the length is written, because a chunk's CRC covers its type and data but not
    // its length.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0) out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(size + 4));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Image& image) {
    const int w = image.width(), h = image.height();
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The last three bytes stay 0: deflate, the standard filter set, no interlacing.
    std::uint8_t ihdr[13] = {};
    for (int i = 0; i < 4; ++i) {
        ihdr[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(w) >> (24 - 8 * i));
        ihdr[4 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(h) >> (24 - 8 * i));
    }
    ihdr[8] = 8;  // bits per channel
    ihdr[9] = 6;  // RGBA
    PutChunk(out, "IHDR", ihdr, sizeof ihdr);

    // Every row with the Sub filter: the sky and the flat fills become runs of zeros.
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    // One extra byte per row holds the filter type.
    std::vector<std::uint8_t> raw((rowBytes + 1) * static_cast<std::size_t>(h));
    for (int row = 0; row < h; ++row) {
        const std::uint8_t* src = image.at(0, h - 1 - row);
        std::uint8_t* dst = &raw[row * (rowBytes + 1)];
        dst[0] = 1;
        // The first pixel has no left neighbour and is stored as it is. Differences wrap modulo
        // 256, so 10 after 20 is stored as 246.
        for (std::size_t i = 0; i < rowBytes; ++i)
            dst[1 + i] = static_cast<std::uint8_t>(src[i] - (i >= 4 ? src[i - 4] : 0));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 2) != Z_OK) return {};
    // compress2 has replaced the worst-case bound in packedSize with the real length, so that is
    // used and not packed.size().
    PutChunk(out, "IDAT", packed.data(), packedSize);
    PutChunk(out, "IEND", nullptr, 0);
    return out;
}

bool WritePng(const Image& image, const std::string& path) {
    const std::vector<std::uint8_t> png = EncodePng(image);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (png.empty() || !f) {
        std::fprintf(stderr, "vantor-mapgen: cannot write %s\n", path.c_str());
        return false;
    }
    f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!f) {
        std::fprintf(stderr, "vantor-mapgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace mapgen
