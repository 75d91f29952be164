#pragma once
// Images of the map generator: 8-bit RGBA pixels with row 0 at the bottom (y up, as the game's
// textures), a PNG encoder that writes them top row first, and the small colour helpers the
// painters share.
#include <cstdint>
#include <string>
#include <vector>

namespace mapgen {

/// A colour with float channels in 0..1.
struct Rgb {
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

/// Hex colour 0xRRGGBB as an Rgb.
Rgb Hex(std::uint32_t rgb);
/// a + (b − a) × t per channel, t clamped to 0..1.
Rgb Mix(Rgb a, Rgb b, float t);
/// Every channel times k (not clamped).
Rgb Scale(Rgb c, float k);

/// RGBA8 pixels, row-major, pixel (x, y) at (x + y × width) × 4, row 0 at the bottom.
class Image {
public:
    Image() = default;
    Image(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    std::vector<std::uint8_t>& bytes() { return bytes_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    /// Pointer to pixel (x, y); the caller keeps 0 ≤ x < width and 0 ≤ y < height.
    std::uint8_t* at(int x, int y) { return &bytes_[(static_cast<std::size_t>(y) * width_ + x) * 4]; }
    const std::uint8_t* at(int x, int y) const { return &bytes_[(static_cast<std::size_t>(y) * width_ + x) * 4]; }
    /// Writes a colour (clamped to 0..1) and an alpha byte.
    void set(int x, int y, Rgb c, std::uint8_t alpha);
    /// The colour at (x, y) as floats, alpha dropped.
    Rgb rgb(int x, int y) const;
    /// Bilinear sample at image coordinates (pixel centres at +0.5), clamped at the borders.
    Rgb sample(float x, float y) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> bytes_;
};

/// The PNG file bytes of an image (colour type RGBA, 8 bits, top row first). Deterministic: the
/// same pixels always give the same bytes.
std::vector<std::uint8_t> EncodePng(const Image& image);
/// Writes EncodePng(image) to path; false (with a line on stderr) when the file cannot be written.
bool WritePng(const Image& image, const std::string& path);

}  // namespace mapgen
