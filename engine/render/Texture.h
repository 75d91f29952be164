#pragma once
// A texture: a CPU copy of its pixels (per-pixel and bulk read and write, raw byte access) and a
// device copy brought up to date by apply(), which uploads only the rows changed since the last
// apply, in one upload. Rows are stored bottom-up: pixel (x, y) has y = 0 at the bottom row.
//
// Alpha8 textures hold one byte of opacity per pixel. They read as white with that opacity:
// getPixel gives (1, 1, 1, a / 255), and shaders sample them the same way. Writing a colour to an
// Alpha8 texture keeps only its alpha.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/data/Asset.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Texture final : public Asset {
public:
    /// A texture of width x height pixels (negative sizes become 0), every pixel clear (0, 0, 0, 0).
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA8);
    ~Texture() override;

    /// Makes a run-time texture owned by the asset store (freed when destroyed).
    static Texture* create(int width, int height, TextureFormat format = TextureFormat::RGBA8);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    /// 4 for RGBA8, 1 for Alpha8.
    int bytesPerPixel() const { return format_ == TextureFormat::RGBA8 ? 4 : 1; }

    FilterMode filter() const { return filter_; }
    /// Takes effect on the device at once (no upload).
    void setFilter(FilterMode filter);
    WrapMode wrap() const { return WrapMode::Clamp; }
    void setWrap(WrapMode) {}

    /// CPU reads are allowed (default true). Reads of an unreadable texture log once and give
    /// clear pixels; writes still work.
    bool readable() const { return readable_; }
    void setReadable(bool readable) { readable_ = readable; }

    // ---- pixels (coordinates outside the texture are clamped for reads, ignored for writes) ----
    Color getPixel(int x, int y) const;
    /// Bilinear sample at normalised coordinates (0..1 across the texture, texel centres at
    /// (i + 0.5) / size), clamped at the edges.
    Color getPixelBilinear(float u, float v) const;
    void setPixel(int x, int y, const Color& color);
    /// Every pixel, row by row from the bottom, as RGBA8 (Alpha8: white with the stored opacity).
    std::vector<Pixel32> getPixels32() const;
    /// Replaces every pixel; the count must be width x height (otherwise logged and ignored).
    void setPixels32(std::span<const Pixel32> pixels);
    /// Fills every pixel with one colour.
    void fill(const Color& color);

    /// The raw bytes, rows bottom-up, bytesPerPixel() per pixel. Writing through this span needs a
    /// markRowsChanged() (or markAllChanged()) call so that apply() uploads the rows.
    std::span<std::uint8_t> bytes() { return data_; }
    std::span<const std::uint8_t> bytes() const { return data_; }
    /// Rows firstRow..lastRow (inclusive, clamped) changed through bytes().
    void markRowsChanged(int firstRow, int lastRow);
    void markAllChanged() { markRowsChanged(0, height_ - 1); }

    /// Changes the size and format; every pixel becomes clear and the whole texture uploads next.
    void reinitialize(int width, int height, TextureFormat format);

    /// Sends the changed rows to the device (nothing when nothing changed).
    void apply();
    /// True when some rows changed since the last apply.
    bool hasPendingChanges() const { return dirtyFirst_ <= dirtyLast_; }
    /// The changed row range (first > last when none).
    int changedFirstRow() const { return dirtyFirst_; }
    int changedLastRow() const { return dirtyLast_; }

    /// The device texture, created and uploaded on first use and brought up to date (applying
    /// pending changes) before it is returned. Used by the renderer.
    DeviceTexture deviceTexture();

    /// Flips rows of top-down RGBA8 image bytes into a new texture (image loaders).
    static std::unique_ptr<Texture> fromTopDownRgba(int width, int height, const std::uint8_t* rgba, int pitch,
                                                    TextureFormat format);

private:
    bool checkReadable() const;
    void releaseDevice();

    int width_ = 0;
    int height_ = 0;
    TextureFormat format_;
    FilterMode filter_ = FilterMode::Bilinear;
    bool readable_ = true;
    mutable bool warnedUnreadable_ = false;
    std::vector<std::uint8_t> data_;
    int dirtyFirst_ = 0;
    int dirtyLast_ = -1;
    DeviceTexture handle_ = 0;
    std::uint64_t deviceGeneration_ = 0;
};

}  // namespace engine
