/*
 * Keeps pixels in a CPU byte array and mirrors them to the render device on demand. Writes touch
 * the array and widen a single range of changed rows; apply() uploads that range and empties it,
 * and deviceTexture() calls apply() whenever the device copy is absent or behind. The device
 * handle counts as valid just while its stored generation equals the current device's, so a
 * changed generation leads to a fresh copy built from the CPU bytes.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/data/AssetStore.h"
#include "engine/render/RenderDevice.h"

namespace engine {

Texture::Texture(int width, int height, TextureFormat format) : format_(format) {
    reinitialize(width, height, format);
}

Texture::~Texture() { releaseDevice(); }

Texture* Texture::create(int width, int height, TextureFormat format) {
    return AssetStore::adopt(std::make_unique<Texture>(width, height, format));
}

void Texture::releaseDevice() {
    RenderDevice& device = RenderDevice::current();
    // A handle from an earlier device generation means nothing to the current device, so it is
    // forgotten without a destroy call.
    if (handle_ && deviceGeneration_ == device.generation()) device.destroyTexture(handle_);
    handle_ = 0;
    deviceGeneration_ = 0;
}

void Texture::setFilter(FilterMode filter) {
    // Stored even when there is no device copy yet, because apply() passes it on when it creates
    // one.
    filter_ = filter;
    RenderDevice& device = RenderDevice::current();
    if (handle_ && deviceGeneration_ == device.generation()) device.setFilter(handle_, filter);
}

bool Texture::checkReadable() const {
    if (readable_) return true;
    // The flag is mutable so that const reads can set it; without it, a loop over the pixels would
    // log once per pixel.
    if (!warnedUnreadable_) {
        Log::warning("texture '" + name() + path() + "' is not readable; reads give clear pixels");
        warnedUnreadable_ = true;
    }
    return false;
}

Color Texture::getPixel(int x, int y) const {
    if (width_ <= 0 || height_ <= 0 || !checkReadable()) return Color::clear();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // Byte offset of the pixel: in an RGBA8 texture 4 wide, (1, 2) is at (2 * 4 + 1) * 4 = 36.
    // Widening y first keeps the product out of int range limits.
    const size_t i = (static_cast<size_t>(y) * width_ + x) * bytesPerPixel();
    if (format_ == TextureFormat::Alpha8) return {1.0f, 1.0f, 1.0f, data_[i] / 255.0f};
    return toColor({data_[i], data_[i + 1], data_[i + 2], data_[i + 3]});
}

Color Texture::getPixelBilinear(float u, float v) const {
    if (width_ <= 0 || height_ <= 0 || !checkReadable()) return Color::clear();
    // The half-pixel shift puts whole numbers on texel centres. At width 4, u = 0.5 gives fx =
    // 1.5, an even mix of columns 1 and 2.
    const float fx = u * width_ - 0.5f;
    const float fy = v * height_ - 0.5f;
    // Floor, not a plain cast, since fx can be negative: u = 0 gives -0.5, which must become
    // column -1 with weight 0.5. getPixel() then clamps that column to 0, so the edge colour is
    // repeated.
    const float x0f = std::floor(fx);
    const float y0f = std::floor(fy);
    const float tx = fx - x0f;
    const float ty = fy - y0f;
    const int x0 = static_cast<int>(x0f);
    const int y0 = static_cast<int>(y0f);
    const Color a = getPixel(x0, y0), b = getPixel(x0 + 1, y0);
    const Color c = getPixel(x0, y0 + 1), d = getPixel(x0 + 1, y0 + 1);
    auto mix = [&](float p, float q, float r, float s) {
        return (p * (1 - tx) + q * tx) * (1 - ty) + (r * (1 - tx) + s * tx) * ty;
    };
    return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a)};
}

void Texture::setPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const Pixel32 p = toPixel32(color);
    const size_t i = (static_cast<size_t>(y) * width_ + x) * bytesPerPixel();
    if (format_ == TextureFormat::Alpha8) {
        data_[i] = p.a;
    } else {
        data_[i] = p.r;
        data_[i + 1] = p.g;
        data_[i + 2] = p.b;
        data_[i + 3] = p.a;
    }
    markRowsChanged(y, y);
}

std::vector<Pixel32> Texture::getPixels32() const {
    const size_t n = static_cast<size_t>(width_) * height_;
    std::vector<Pixel32> out(n);
    if (!checkReadable()) return out;
    if (format_ == TextureFormat::RGBA8) {
        std::memcpy(out.data(), data_.data(), n * 4);
    } else {
        for (size_t i = 0; i < n; ++i) out[i] = {255, 255, 255, data_[i]};
    }
    return out;
}

void Texture::setPixels32(std::span<const Pixel32> pixels) {
    const size_t n = static_cast<size_t>(width_) * height_;
    if (pixels.size() != n) {
        Log::warning("texture '" + name() + path() + "': " + std::to_string(pixels.size()) + " pixels given for " +
                     std::to_string(n) + "; ignored");
        return;
    }
    if (format_ == TextureFormat::RGBA8) {
        // The guard skips the copy for an empty texture, whose data pointers may be null.
        if (n) std::memcpy(data_.data(), pixels.data(), n * 4);
    } else {
        for (size_t i = 0; i < n; ++i) data_[i] = pixels[i].a;
    }
    markAllChanged();
}

void Texture::fill(const Color& color) {
    const Pixel32 p = toPixel32(color);
    if (format_ == TextureFormat::Alpha8) {
        std::fill(data_.begin(), data_.end(), p.a);
    } else {
        for (size_t i = 0; i + 3 < data_.size(); i += 4) {
            data_[i] = p.r;
            data_[i + 1] = p.g;
            data_[i + 2] = p.b;
            data_[i + 3] = p.a;
        }
    }
    markAllChanged();
}

void Texture::markRowsChanged(int firstRow, int lastRow) {
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, height_ - 1);
    if (firstRow > lastRow) return;
    // An empty range is stored as first > last, so it has to be replaced rather than merged.
    // Otherwise the range grows to cover both: marking row 2 and then row 9 uploads rows 2 to 9,
    // including the untouched ones between.
    if (dirtyFirst_ > dirtyLast_) {
        dirtyFirst_ = firstRow;
        dirtyLast_ = lastRow;
    } else {
        dirtyFirst_ = std::min(dirtyFirst_, firstRow);
        dirtyLast_ = std::max(dirtyLast_, lastRow);
    }
}

void Texture::reinitialize(int width, int height, TextureFormat format) {
    // The device copy has the old size and format, so it is dropped first; the cleared handle
    // makes the next apply() create a new one.
    releaseDevice();
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    format_ = format;
    data_.assign(static_cast<size_t>(width_) * height_ * bytesPerPixel(), 0);
    // Marks every row. At height 0 this gives 0..-1, which is the empty range.
    dirtyFirst_ = 0;
    dirtyLast_ = height_ - 1;
}

void Texture::apply() {
    RenderDevice& device = RenderDevice::current();
    // The generation is checked before the changed rows because a new device copy needs all the
    // rows, even when none are marked.
    if (!handle_ || deviceGeneration_ != device.generation()) {
        // A new device copy: everything goes up once, whatever was marked.
        if (width_ <= 0 || height_ <= 0) return;
        handle_ = device.createTexture(width_, height_, format_, filter_);
        deviceGeneration_ = device.generation();
        device.uploadRows(handle_, width_, 0, height_, format_, data_.data());
    } else if (hasPendingChanges()) {
        const size_t stride = static_cast<size_t>(width_) * bytesPerPixel();
        // Rows lie one after another, so one pointer and a count describe the upload: a range of
        // 3..5 starts three strides in and sends 3 rows.
        device.uploadRows(handle_, width_, dirtyFirst_, dirtyLast_ - dirtyFirst_ + 1, format_,
                          data_.data() + stride * dirtyFirst_);
    }
    dirtyFirst_ = 0;
    dirtyLast_ = -1;
}

DeviceTexture Texture::deviceTexture() {
    // A texture with no area gets no device copy, so the result is then 0.
    if (!handle_ || deviceGeneration_ != RenderDevice::current().generation() || hasPendingChanges()) apply();
    return handle_;
}

std::unique_ptr<Texture> Texture::fromTopDownRgba(int width, int height, const std::uint8_t* rgba, int pitch,
                                                  TextureFormat format) {
    auto t = std::make_unique<Texture>(width, height, format);
    for (int row = 0; row < height; ++row) {
        // Source rows are read from the last one up: at height 3, row 0 comes from source row 2.
        // pitch is the byte distance between source rows and may exceed width * 4.
        const std::uint8_t* src = rgba + static_cast<size_t>(height - 1 - row) * pitch;
        std::uint8_t* dst = t->data_.data() + static_cast<size_t>(row) * width * t->bytesPerPixel();
        if (format == TextureFormat::RGBA8) {
            std::memcpy(dst, src, static_cast<size_t>(width) * 4);
        } else {
            // The source has four bytes per pixel whatever the target format; the fourth is the
            // alpha.
            for (int x = 0; x < width; ++x) dst[x] = src[x * 4 + 3];
        }
    }
    t->markAllChanged();
    return t;
}

}  // namespace engine
