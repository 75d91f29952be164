/*
 * Keeps an alpha mask per object and lets stamps erase parts of it. alphaData holds the mask
 * bytes; alphaTex is a texture that DeserializeAlphaTex builds from them on demand, with dirty
 * marking it out of date. Whole-mask changes pass through ReplaceAlphaData and send
 * OnAlphaTexReplaced, while Stamp writes mask and texture side by side and sends
 * OnAlphaTexModified with the affected rectangle. StampAll and GetAlphaAll walk the static
 * Destructibles list, which OnEnabled and OnDisabled maintain. Blurring and halving borrow the
 * static Quarn_AlphaTex workspace, so their results are copied back at once.
 */
#include "toolkit/core/Quarn_Destructible.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "toolkit/core/Quarn_AlphaTex.h"
#include "toolkit/core/Quarn_Fixture.h"
#include "toolkit/core/Quarn_Helper.h"
#include "toolkit/core/Quarn_Rect.h"
#include "toolkit/core/Quarn_SplitData.h"

using engine::FilterMode;
using engine::LayerMask;
using engine::Mat4;
using engine::Texture;
using engine::TextureFormat;
using engine::Vec2;
using engine::Vec4;

namespace {

// byte / 255 for every byte, as the engine's per-pixel read gives it, without a division per pixel.
const std::array<float, 256>& ByteToAlpha() {
    // The lambda runs on the first call; later calls return the finished table.
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int b = 0; b < 256; ++b) t[b] = static_cast<float>(b) / 255.0f;
        return t;
    }();
    return table;
}

// Alpha reads straight from a texture's CPU bytes, as the engine's per-pixel read gives them
// (byte / 255), without its per-call clamping. An unreadable texture reads as clear everywhere.
struct AlphaReader {
    const std::uint8_t* bytes = nullptr;
    int width = 0;
    int height = 0;
    int stride = 1;
    int offset = 0;

    explicit AlphaReader(const Texture* texture) {
        // Leaving bytes null is the signal for "no data": alpha() then gives 0, DensityScaled
        // leaves the opacity alone and Stamp picks its loop by it.
        if (!texture || texture->width() <= 0 || texture->height() <= 0) return;
        if (!texture->readable()) {
            (void)texture->getPixel(0, 0);  // reports the unreadable texture once
            return;
        }
        bytes = texture->bytes().data();
        width = texture->width();
        height = texture->height();
        stride = texture->bytesPerPixel();
        // RGBA8 stores alpha as the fourth byte of a texel; other formats are read at their first
        // byte.
        offset = texture->format() == TextureFormat::RGBA8 ? 3 : 0;
    }
    // The caller keeps 0 ≤ x < width and 0 ≤ y < height.
    float alpha(int x, int y) const {
        if (!bytes) return 0.0f;
        // In an RGBA8 texture 4 wide, pixel (1, 2) is texel 2 × 4 + 1 = 9, so its alpha is byte 9
        // × 4 + 3 = 39.
        return ByteToAlpha()[bytes[(static_cast<std::size_t>(y) * width + x) * stride + offset]];
    }
};

// floor(v) clamped to [0, size − 1]; NaN gives 0.
std::int32_t FloorClamped(float v, std::int32_t size) {
    // The negated test catches NaN together with everything below 1.
    if (!(v >= 1.0f)) return 0;
    // Tested before the cast, because converting a float beyond the int range is undefined. With
    // size 8, both 7.3 and 1e20 give 7.
    if (v >= static_cast<float>(size - 1)) return size - 1;
    return static_cast<std::int32_t>(v);
}

// The opacity scaled by (1 − density) where (u, v), the pixel's place in the original image scaled
// to 0..1, lies on the density map.
float DensityScaled(float opacity, const AlphaReader& density, float u, float v) {
    if (density.bytes && u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f) {
        // A u just below 1 can round up to the full width in the product, such as 3 for a map 3
        // wide; the min keeps the index at 2.
        const int dx = std::min(static_cast<int>(u * static_cast<float>(density.width)), density.width - 1);
        const int dy = std::min(static_cast<int>(v * static_cast<float>(density.height)), density.height - 1);
        // A density of 1 shields the pixel completely, and 0.25 lets three quarters of the opacity
        // through.
        opacity = (1.0f - density.alpha(dx, dy)) * opacity;
    }
    return opacity;
}

// current − trunc(opacity × 255), clamped to 0..255.
inline std::uint8_t Subtract(std::uint8_t current, float opacity) {
    const float amount = opacity * 255.0f;
    // A NaN opacity leaves the pixel as it was.
    if (amount != amount) return current;
    // Anything beyond ±511 empties or fills the pixel either way; the clamp keeps the conversion
    // (which truncates towards zero) in range.
    const int removed = static_cast<int>(std::clamp(amount, -511.0f, 511.0f));
    // An opacity of 0.5 gives 127.5, truncated to 127, so a pixel of 200 drops to 73. A negative
    // opacity adds instead: −0.5 takes 200 to 327, which is held at 255.
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(current) - removed, 0, 255));
}

// Bytes of 128 or more, that is with the top bit set, counted eight at a time: the top bits are
// gathered into byte lanes of one word (at most 255 words per lane sum), then the lanes are added.
std::int32_t CountSolid(const std::uint8_t* bytes, std::size_t length) {
    constexpr std::uint64_t kLow = 0x0101010101010101ull;
    constexpr std::uint64_t kPairs = 0x00FF00FF00FF00FFull;
    std::uint64_t total = 0;
    std::size_t i = 0;
    while (length - i >= 8) {
        // Each word adds at most 1 to a byte lane, so after 255 words a lane is at most 255 and
        // has not carried into its neighbour.
        const std::size_t words = std::min<std::size_t>((length - i) / 8, 255);
        std::uint64_t lanes = 0;
        for (std::size_t w = 0; w < words; ++w, i += 8) {
            std::uint64_t word;
            // memcpy reads the word without requiring bytes + i to be aligned for a 64-bit load.
            std::memcpy(&word, bytes + i, 8);
            // The shift moves each byte's top bit to its lowest place, and the mask drops the bits
            // that came along with it.
            lanes += (word >> 7) & kLow;
        }
        // Neighbouring byte lanes are added into four 16-bit lanes of at most 510 each, leaving
        // room for the next sum.
        const std::uint64_t pairs = (lanes & kPairs) + ((lanes >> 8) & kPairs);
        // The multiplication gathers the sum of all four lanes in the top 16 bits. It is at most
        // 255 × 8 = 2040, so it fits.
        total += (pairs * 0x0001000100010001ull) >> 48;
    }
    // Handles the last 0 to 7 bytes, which do not fill a word.
    for (; i < length; ++i) total += bytes[i] >> 7;
    return static_cast<std::int32_t>(total);
}

// Nested StampAll calls (from message receivers) must not reuse the walk in progress.
int stampAllDepth = 0;

}  // namespace

// alphaTex is not among the fields: it is derived data that DeserializeAlphaTex can rebuild from
// alphaData and the alpha sizes.
void Quarn_Destructible::describe(engine::TypeBuilder<Quarn_Destructible>& t) {
    t.field("DensityTex", &Quarn_Destructible::DensityTex);
    t.field("Indestructible", &Quarn_Destructible::Indestructible);
    t.field("Binary", &Quarn_Destructible::Binary);
    t.field("SplitDepth", &Quarn_Destructible::SplitDepth);
    t.field("MinSplitPixels", &Quarn_Destructible::MinSplitPixels);
    t.field("originalSolidPixelCount", &Quarn_Destructible::originalSolidPixelCount);
    t.field("originalWidth", &Quarn_Destructible::originalWidth);
    t.field("originalHeight", &Quarn_Destructible::originalHeight);
    t.field("alphaX", &Quarn_Destructible::alphaX);
    t.field("alphaY", &Quarn_Destructible::alphaY);
    t.field("alphaWidth", &Quarn_Destructible::alphaWidth);
    t.field("alphaHeight", &Quarn_Destructible::alphaHeight);
    t.field("alphaData", &Quarn_Destructible::alphaData);
    t.field("alphaScaleX", &Quarn_Destructible::alphaScaleX);
    t.field("alphaScaleY", &Quarn_Destructible::alphaScaleY);
    t.field("alphaShiftX", &Quarn_Destructible::alphaShiftX);
    t.field("alphaShiftY", &Quarn_Destructible::alphaShiftY);
    t.field("cachedSolidPixelCount", &Quarn_Destructible::cachedSolidPixelCount);
    t.field("dirty", &Quarn_Destructible::dirty);
    t.receiver("OnDestructibleSplit", &Quarn_Destructible::OnDestructibleSplit);
    t.operation("BlurAlphaTex", &Quarn_Destructible::BlurAlphaTex);
    t.operation("HalveAlphaTex", &Quarn_Destructible::HalveAlphaTex);
}

// ---- lifecycle ----------------------------------------------------------------------------

void Quarn_Destructible::OnEnabled() {
    // The list holds plain pointers, so each entry depends on OnDisabled to take it out again.
    Destructibles.push_back(this);
    CacheTexures();
}

void Quarn_Destructible::OnDisabled() {
    auto it = std::find(Destructibles.begin(), Destructibles.end(), this);
    // Erasing keeps the order of the others, which matters to GetAlphaAll because it answers from
    // the first match.
    if (it != Destructibles.end()) Destructibles.erase(it);
}

void Quarn_Destructible::OnDestroyed() { DestroyAlphaTex(); }

// Reads one pixel and discards it, so an unreadable density map is reported when the object is
// enabled and not in the middle of a stamp.
void Quarn_Destructible::CacheTexures() {
    if (Texture* density = DensityTex.get(); density && density->width() > 0 && density->height() > 0)
        (void)density->getPixel(0, 0);
}

// ---- state --------------------------------------------------------------------------------

bool Quarn_Destructible::ValidAlphaInput(const std::uint8_t* data, std::size_t length, std::int32_t width,
                                         std::int32_t height) {
    // The sign test has to come first, since a negative size cast to size_t would turn into a huge
    // number. Arrays longer than width × height are accepted.
    if (!data || width <= 0 || height <= 0) return false;
    return length >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// Brings the texture up to date first, and returns null when there is no usable mask. A later
// rebuild destroys this texture, so callers should ask again after a change and not keep the
// pointer.
Texture* Quarn_Destructible::AlphaTex() {
    DeserializeAlphaTex();
    return alphaTex.get();
}

void Quarn_Destructible::DeserializeAlphaTex() {
    Texture* texture = alphaTex.get();
    // Catches a texture whose size or format no longer fits the mask even though dirty was not
    // set.
    const bool stale = texture && (texture->width() != alphaWidth || texture->height() != alphaHeight ||
                                   texture->format() != TextureFormat::Alpha8);
    if (dirty || !texture || stale) {
        // Cleared even if the rebuild below fails; the missing texture then triggers another
        // attempt on the next call.
        dirty = false;
        if (alphaData.empty()) {
            // Also zeroes the alpha sizes, whereas the next branch drops the texture but keeps the
            // array and sizes as they are.
            DestroyAlphaTex();
        } else if (!ValidAlphaInput(alphaData.data(), alphaData.size(), alphaWidth, alphaHeight)) {
            // The array does not cover the stated size: no texture can be made from it.
            alphaTex = Quarn_Helper::Destroy(alphaTex.get());
        } else {
            Texture* fresh = Texture::create(alphaWidth, alphaHeight, TextureFormat::Alpha8);
            if (fresh) {
                fresh->setName("Quarn_Destructible alpha");
                fresh->setHideFlags(engine::HideFlags::DontSave);
                fresh->setWrap(engine::WrapMode::Clamp);
                // Alpha8 bytes are the alpha bytes themselves, so the data is copied as it is.
                std::memcpy(fresh->bytes().data(), alphaData.data(),
                            static_cast<std::size_t>(alphaWidth) * static_cast<std::size_t>(alphaHeight));
                fresh->markAllChanged();
                fresh->apply();
            }
            // The old texture goes after the new one has been filled. If creation failed, alphaTex
            // ends up null and does not keep showing an outdated mask.
            Quarn_Helper::Destroy(alphaTex.get());
            alphaTex = fresh;
        }
    }
    // Runs on each call, not just after a rebuild, so a change to Binary takes effect without
    // marking the mask dirty.
    if (Texture* current = alphaTex.get()) {
        const FilterMode wanted = Binary ? FilterMode::Point : FilterMode::Bilinear;
        if (current->filter() != wanted) current->setFilter(wanted);
    }
}

std::int32_t Quarn_Destructible::SolidPixelCount() {
    // −1 means "not counted yet". Code that changes alphaData has to restore it, or the old count
    // is returned.
    if (cachedSolidPixelCount != -1) return cachedSolidPixelCount;
    const std::int32_t count = CountSolid(alphaData.data(), alphaData.size());
    cachedSolidPixelCount = count;
    return count;
}

float Quarn_Destructible::SolidPixelRatio() {
    // With 200 solid pixels as the baseline and 50 left, the ratio is 0.25.
    return Quarn_Helper::Divide(static_cast<float>(SolidPixelCount()), static_cast<float>(originalSolidPixelCount));
}

// For direct edits to alphaData: the texture is rebuilt at the next AlphaTex and the pixels
// recounted at the next SolidPixelCount. No message is sent.
void Quarn_Destructible::MarkAsDirty() {
    dirty = true;
    cachedSolidPixelCount = -1;
}

// Takes the present count as the new baseline, so SolidPixelRatio reads 1 afterwards as long as
// some pixel is solid.
void Quarn_Destructible::RecalculateOriginalSolidPixelCount() { originalSolidPixelCount = SolidPixelCount(); }

// Resets the split depth, offsets and shifts but leaves the mask bytes and sizes untouched.
void Quarn_Destructible::ResetAlphaData() {
    SplitDepth = 0;
    alphaX = 0;
    alphaY = 0;
    alphaShiftX = 0.0f;
    alphaShiftY = 0.0f;
}

// ---- changes ------------------------------------------------------------------------------

void Quarn_Destructible::ReplaceAlphaData(const std::uint8_t* newAlphaData, std::int32_t newAlphaWidth,
                                          std::int32_t newAlphaHeight) {
    // Callers must rule out negative sizes beforehand, since the casts would turn them into huge
    // lengths.
    const std::size_t total = static_cast<std::size_t>(newAlphaWidth) * static_cast<std::size_t>(newAlphaHeight);
    if (alphaData.size() == total) {
        // An equal size reuses the existing storage. memmove copes with a source that overlaps the
        // array, and a source that is the array itself needs no copy.
        if (total > 0 && newAlphaData != alphaData.data()) std::memmove(alphaData.data(), newAlphaData, total);
    } else {
        // A fresh array, built before the swap so that the source may be the current array.
        std::vector<std::uint8_t> fresh(newAlphaData, newAlphaData + total);
        alphaData.swap(fresh);
    }
    alphaWidth = newAlphaWidth;
    alphaHeight = newAlphaHeight;
    // The scale comes from the original size, not the current one, so a piece keeps its place on
    // the density map. In an original 64 wide, pixel 16 of a piece with alphaX 32 lies at (16 +
    // 32) / 64 = 0.75.
    alphaScaleX = Quarn_Helper::Reciprocal(static_cast<float>(originalWidth));
    alphaScaleY = Quarn_Helper::Reciprocal(static_cast<float>(originalHeight));
}

void Quarn_Destructible::ReplaceAlphaWith(engine::Sprite* newSprite) {
    std::vector<std::uint8_t> data;
    int width = 0;
    int height = 0;
    if (!Quarn_Helper::ExtractAlphaData(newSprite, data, width, height)) {
        DestroyAlphaTex();
        return;
    }
    ReplaceAlphaWith(data, width, height);
}

void Quarn_Destructible::ReplaceAlphaWith(Texture* newTexture) {
    if (!newTexture) {
        DestroyAlphaTex();
        return;
    }
    const std::vector<std::uint8_t> data = Quarn_Helper::ExtractAlphaData(newTexture);
    ReplaceAlphaWith(data, newTexture->width(), newTexture->height());
}

void Quarn_Destructible::ReplaceAlphaWith(const std::uint8_t* newAlphaData, std::size_t length,
                                          std::int32_t newAlphaWidth, std::int32_t newAlphaHeight) {
    // Invalid input clears the mask here, while SubsetAlphaWith and UpdateAlphaWith ignore it and
    // keep the present one.
    if (!ValidAlphaInput(newAlphaData, length, newAlphaWidth, newAlphaHeight)) {
        DestroyAlphaTex();
        return;
    }
    // The original size must be set before ReplaceAlphaData, which derives the alpha scales from
    // it.
    originalWidth = newAlphaWidth;
    originalHeight = newAlphaHeight;
    ReplaceAlphaData(newAlphaData, newAlphaWidth, newAlphaHeight);
    ResetAlphaData();
    dirty = true;
    cachedSolidPixelCount = -1;
    // Sent last, so receivers that ask for the texture or the pixel count get values from the new
    // mask.
    NotifyChanges();
}

void Quarn_Destructible::ReplaceAlphaWith(const std::vector<std::uint8_t>& newAlphaData, std::int32_t newAlphaWidth,
                                          std::int32_t newAlphaHeight) {
    ReplaceAlphaWith(newAlphaData.data(), newAlphaData.size(), newAlphaWidth, newAlphaHeight);
}

void Quarn_Destructible::SubsetAlphaWith(const std::uint8_t* newAlphaData, std::size_t length,
                                         std::int32_t newAlphaWidth, std::int32_t newAlphaHeight,
                                         std::int32_t offsetX, std::int32_t offsetY) {
    if (!ValidAlphaInput(newAlphaData, length, newAlphaWidth, newAlphaHeight)) return;
    ReplaceAlphaData(newAlphaData, newAlphaWidth, newAlphaHeight);
    // Offsets accumulate because each cut is relative to the current piece: a piece at 10 cut
    // again at 5 starts at 15 in the original. The original size stays as it was.
    alphaX += offsetX;
    alphaY += offsetY;
    dirty = true;
    cachedSolidPixelCount = -1;
    NotifyChanges();
}

void Quarn_Destructible::SubsetAlphaWith(const std::vector<std::uint8_t>& newAlphaData, std::int32_t newAlphaWidth,
                                         std::int32_t newAlphaHeight, std::int32_t offsetX, std::int32_t offsetY) {
    SubsetAlphaWith(newAlphaData.data(), newAlphaData.size(), newAlphaWidth, newAlphaHeight, offsetX, offsetY);
}

void Quarn_Destructible::UpdateAlphaWith(const std::uint8_t* newAlphaData, std::size_t length,
                                         std::int32_t newAlphaWidth, std::int32_t newAlphaHeight) {
    // This path replaces contents only. A different size is refused because the offsets and
    // original size would no longer describe the mask.
    if (newAlphaWidth != alphaWidth || newAlphaHeight != alphaHeight) return;
    // Limiting to 0 keeps a negative size from wrapping in the cast. A zero-sized mask may then
    // come with a null pointer.
    const std::size_t total = static_cast<std::size_t>(std::max(newAlphaWidth, 0)) *
                              static_cast<std::size_t>(std::max(newAlphaHeight, 0));
    if (length < total || (total > 0 && !newAlphaData)) return;
    ReplaceAlphaData(newAlphaData, newAlphaWidth, newAlphaHeight);
    dirty = true;
    cachedSolidPixelCount = -1;
    NotifyChanges();
}

void Quarn_Destructible::UpdateAlphaWith(const std::vector<std::uint8_t>& newAlphaData, std::int32_t newAlphaWidth,
                                         std::int32_t newAlphaHeight) {
    UpdateAlphaWith(newAlphaData.data(), newAlphaData.size(), newAlphaWidth, newAlphaHeight);
}

void Quarn_Destructible::BlurAlphaTex() {
    // Without data the workspace would hand back whatever it held last.
    if (!ValidAlphaInput(alphaData.data(), alphaData.size(), alphaWidth, alphaHeight)) return;
    Quarn_AlphaTex::Load(alphaData, alphaWidth, alphaHeight);
    Quarn_AlphaTex::Blur();
    // The workspace array can be longer than the image; the width and height passed along limit
    // how much is copied.
    UpdateAlphaWith(Quarn_AlphaTex::Data(), Quarn_AlphaTex::Width(), Quarn_AlphaTex::Height());
}

void Quarn_Destructible::HalveAlphaTex() {
    if (!ValidAlphaInput(alphaData.data(), alphaData.size(), alphaWidth, alphaHeight)) return;
    const std::int32_t w = alphaWidth;
    const std::int32_t h = alphaHeight;
    Quarn_AlphaTex::Load(alphaData, w, h);
    // Halved before UpdateAlphaWith runs, because the alpha scales are recomputed there from the
    // original size.
    originalWidth /= 2;
    originalHeight /= 2;
    alphaX /= 2;
    alphaY /= 2;
    // UpdateAlphaWith refuses a size that differs from the current one, so the halved size has to
    // be in place first. A mask 1 pixel wide halves to 0 and ends with an empty array.
    alphaWidth = w / 2;
    alphaHeight = h / 2;
    alphaShiftX *= 2.0f;
    alphaShiftY *= 2.0f;
    // Resize keeps the outer rows and columns sampling the source's outer ones;
    // Quarn_AlphaTex::Halve would drop an odd last row or column.
    Quarn_AlphaTex::Resize(w / 2, h / 2);
    UpdateAlphaWith(Quarn_AlphaTex::Data(), Quarn_AlphaTex::Width(), Quarn_AlphaTex::Height());
    alphaShiftX += static_cast<float>(w % 2);
    alphaShiftY += static_cast<float>(h % 2);
}

void Quarn_Destructible::DestroyAlphaTex() {
    alphaTex = Quarn_Helper::Destroy(alphaTex.get());
    alphaWidth = 0;
    alphaHeight = 0;
    // Swapping with an empty temporary releases the memory, whereas clear() would keep the
    // capacity.
    std::vector<std::uint8_t>().swap(alphaData);
}

// ---- stamping -----------------------------------------------------------------------------

Mat4 Quarn_Destructible::CalculateStampMatrix(Vec2 position, Vec2 size, float angle) {
    // Applied from right to left: the unit square is centred on the origin, scaled, rotated, then
    // moved. For position (10, 5), size (4, 2) and angle 0, corner (1, 1) becomes (0.5, 0.5), then
    // (2, 1), then (12, 6).
    return Quarn_Helper::TranslationMatrix(position.x, position.y, 0.0f) *
           Quarn_Helper::RotationMatrix(engine::rotationZ(angle)) * Quarn_Helper::ScalingMatrix(size.x, size.y, 1.0f) *
           Quarn_Helper::TranslationMatrix(-0.5f, -0.5f, 0.0f);
}

// The caller guarantees that i is x + y × alphaWidth and inside the mask. Neither dirty nor the
// cached count is touched, so the caller also has to invalidate them, as Stamp does.
std::uint8_t Quarn_Destructible::FastPaint(std::int32_t i, std::int32_t x, std::int32_t y, float opacity) {
    const AlphaReader density(DensityTex.get());
    // Adding alphaX and alphaY turns a position in the piece into one in the original image, where
    // the density map applies.
    opacity = DensityScaled(opacity, density, alphaScaleX * static_cast<float>(x + alphaX),
                            alphaScaleY * static_cast<float>(y + alphaY));
    const std::uint8_t result = Subtract(alphaData[i], opacity);
    alphaData[i] = result;
    return result;
}

void Quarn_Destructible::FastPaintBoth(std::int32_t i, std::int32_t x, std::int32_t y, float opacity) {
    const std::uint8_t result = FastPaint(i, x, y, opacity);
    Texture* texture = alphaTex.get();
    // The mask has already been changed at this point; a pixel that the texture lacks just skips
    // the texture write.
    if (!texture || x < 0 || y < 0 || x >= texture->width() || y >= texture->height()) return;
    if (texture->format() == TextureFormat::Alpha8) {
        texture->bytes()[static_cast<std::size_t>(y) * texture->width() + x] = result;
        texture->markRowsChanged(y, y);
    } else {
        // Other formats may carry colour, so the pixel is read back and just its alpha is
        // replaced. Applying the texture is left to the caller.
        engine::Color c = texture->getPixel(x, y);
        c.a = Quarn_AlphaTex::ConvertAlpha(result);
        texture->setPixel(x, y, c);
    }
}

void Quarn_Destructible::Stamp(const Mat4& stampMatrix, Texture* stampTex, float hardness) {
    if (!stampTex || !ValidAlphaInput(alphaData.data(), alphaData.size(), alphaWidth, alphaHeight)) return;
    // m takes the stamp's unit square to mask pixels. Its inverse takes each pixel back into the
    // stamp, so that every pixel in range is visited once and no gaps appear when the stamp is
    // enlarged.
    const Mat4 m = WorldToPixelMatrix() * stampMatrix;
    const Mat4 inv = glm::inverse(m);

    // A rotated or skewed square has its extremes at its corners, so these four points are enough
    // for the bounding box.
    const Vec4 corners[4] = {m * Vec4(0, 0, 0, 1), m * Vec4(1, 0, 0, 1), m * Vec4(0, 1, 0, 1), m * Vec4(1, 1, 0, 1)};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec4& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    const std::int32_t xMin = FloorClamped(minX, alphaWidth);
    const std::int32_t xMax = FloorClamped(maxX, alphaWidth);
    const std::int32_t yMin = FloorClamped(minY, alphaHeight);
    const std::int32_t yMax = FloorClamped(maxY, alphaHeight);
    // A stamp entirely off the mask collapses here: on a mask 8 wide, a box from 10 to 14 clamps
    // to 7 and 7. A box within a single column or row is left out too.
    if (xMax <= xMin || yMax <= yMin) return;

    // The texture must match the mask before painting starts, because the loops update just the
    // stamped pixels in both.
    DeserializeAlphaTex();
    cachedSolidPixelCount = -1;

    const AlphaReader stamp(stampTex);
    Texture* texture = alphaTex.get();
    std::uint8_t* texBytes = nullptr;
    // Direct writes need a texture with the same layout as the mask, so that one index serves both
    // arrays.
    if (texture && texture->format() == TextureFormat::Alpha8 && texture->width() == alphaWidth &&
        texture->height() == alphaHeight)
        texBytes = texture->bytes().data();
    if (!texture) {
        // With no texture to paint, the mask alone changes and the texture is left for a later
        // rebuild.
        dirty = true;
        cachedSolidPixelCount = -1;
    }

    // Everything the loop reads is held in locals: the byte stores below may alias any member.
    const AlphaReader density(DensityTex.get());
    const float* toAlpha = ByteToAlpha().data();
    const std::uint8_t* stampBytes = stamp.bytes;
    const int stampWidth = stamp.width;
    const int stampHeight = stamp.height;
    const int stampStride = stamp.stride;
    const int stampOffset = stamp.offset;
    const float sw = static_cast<float>(stampWidth);
    const float sh = static_cast<float>(stampHeight);
    std::uint8_t* data = alphaData.data();
    const std::int32_t width = alphaWidth;
    const float scaleX = alphaScaleX;
    const float scaleY = alphaScaleY;
    const std::int32_t originX = alphaX;
    const std::int32_t originY = alphaY;
    // glm indexes the column first, so inv[3] is the translation. The z column is omitted because
    // pixels lie at z = 0, which leaves u = i00 × x + i10 × y + i30.
    const float i00 = inv[0][0], i10 = inv[1][0], i30 = inv[3][0];
    const float i01 = inv[0][1], i11 = inv[1][1], i31 = inv[3][1];
    if (texBytes && stampBytes && !density.bytes) {
        // The common case: what a stamp texel removes depends on its byte alone, so the 256
        // possible removals are worked out once, with the same arithmetic as Subtract.
        std::array<std::int16_t, 256> removal{};
        for (int b = 0; b < 256; ++b) {
            // Byte 255 at hardness 0.25 gives 63.75, stored as 63. A hardness of 2 gives 510,
            // enough to empty a full pixel.
            const float amount = toAlpha[b] * hardness * 255.0f;
            removal[b] = amount != amount ? 0 : static_cast<std::int16_t>(std::clamp(amount, -511.0f, 511.0f));
        }
        for (std::int32_t y = yMin; y <= yMax; ++y) {
            const float fy = static_cast<float>(y);
            // These parts depend on y alone, so they are worked out once per row.
            const float rowU = i10 * fy + i30;
            const float rowV = i11 * fy + i31;
            std::uint8_t* rowData = data + static_cast<std::size_t>(y) * width;
            std::uint8_t* rowTex = texBytes + static_cast<std::size_t>(y) * width;
            for (std::int32_t x = xMin; x <= xMax; ++x) {
                const float fx = static_cast<float>(x);
                const float u = i00 * fx + rowU;
                const float v = i01 * fx + rowV;
                // The bounding box of a rotated stamp includes pixels outside the stamp itself,
                // which are skipped here. The negated form also skips NaN, before it can reach an
                // int conversion.
                if (!(u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f)) continue;
                // Picks a single texel without blending: u = 0.6 on a stamp 4 wide gives 2.4, so
                // texel 2.
                const int sx = std::min(static_cast<int>(u * sw), stampWidth - 1);
                const int sy = std::min(static_cast<int>(v * sh), stampHeight - 1);
                const int removed =
                    removal[stampBytes[(static_cast<std::size_t>(sy) * stampWidth + sx) * stampStride + stampOffset]];
                const auto next = static_cast<std::uint8_t>(std::clamp(static_cast<int>(rowData[x]) - removed, 0, 255));
                // Mask and texture receive the same byte, which is why dirty need not be set
                // afterwards.
                rowData[x] = next;
                rowTex[x] = next;
            }
        }
    } else {
        // The general loop serves stamps with a density map, an unreadable stamp, or a texture
        // that cannot be written directly.
        for (std::int32_t y = yMin; y <= yMax; ++y) {
            const float fy = static_cast<float>(y);
            const float rowU = i10 * fy + i30;
            const float rowV = i11 * fy + i31;
            const float dv = scaleY * static_cast<float>(y + originY);
            for (std::int32_t x = xMin; x <= xMax; ++x) {
                const float fx = static_cast<float>(x);
                // The pixel's lower-left corner in the stamp's unit square.
                const float u = i00 * fx + rowU;
                const float v = i01 * fx + rowV;
                if (!(u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f)) continue;
                // An unreadable stamp keeps this 0 and so removes nothing.
                float a = 0.0f;
                if (stampBytes) {
                    // u and v are not negative here, so truncation is the floor.
                    const int sx = std::min(static_cast<int>(u * sw), stampWidth - 1);
                    const int sy = std::min(static_cast<int>(v * sh), stampHeight - 1);
                    a = toAlpha[stampBytes[(static_cast<std::size_t>(sy) * stampWidth + sx) * stampStride + stampOffset]];
                }
                const float opacity = a * hardness;
                const std::int32_t i = x + y * width;
                if (texBytes) {
                    const float du = scaleX * static_cast<float>(x + originX);
                    const float scaled = density.bytes ? DensityScaled(opacity, density, du, dv) : opacity;
                    const std::uint8_t next = Subtract(data[i], scaled);
                    data[i] = next;
                    texBytes[i] = next;
                } else if (texture) {
                    // The opacity is passed unscaled, because FastPaint applies the density itself
                    // and a second scaling would remove too little.
                    FastPaintBoth(i, x, y, opacity);
                } else {
                    FastPaint(i, x, y, opacity);
                }
            }
        }
    }
    if (texture) {
        // One mark and one apply cover the whole stamp, so the loops need not upload pixel by
        // pixel.
        texture->markRowsChanged(yMin, yMax);
        texture->apply();
    }
    // The bounds are inclusive and describe the box that was searched, so some pixels in it may be
    // unchanged.
    NotifyChanges(xMin, xMax, yMin, yMax);
}

void Quarn_Destructible::Stamp(Vec2 position, Vec2 size, float angle, Texture* stampTex, float hardness) {
    if (!stampTex || (size.x == 0.0f && size.y == 0.0f)) return;
    Stamp(CalculateStampMatrix(position, size, angle), stampTex, hardness);
}

void Quarn_Destructible::StampAll(const Mat4& matrix, Texture* stampTex, float hardness, LayerMask layerMask) {
    if (!stampTex) return;
    // A receiver that stamps again during the walk gets a walk of its own.
    std::vector<engine::Ref<Quarn_Destructible>> nested;
    std::vector<engine::Ref<Quarn_Destructible>>& walk = stampAllDepth == 0 ? DestructiblesCopy : nested;
    walk.clear();
    // The walk uses a copy because receivers may enable or disable destructibles, which would
    // alter Destructibles during the loop.
    for (Quarn_Destructible* d : Destructibles) walk.emplace_back(d);
    ++stampAllDepth;
    for (std::size_t i = 0; i < walk.size(); ++i) {
        Quarn_Destructible* d = walk[i].get();
        // Checked at each step, as a receiver of an earlier stamp may have destroyed this object.
        // Indestructible is honoured here and not in Stamp, so a direct Stamp call still cuts.
        if (!d || d->destroyPending() || d->Indestructible) continue;
        if (layerMask.contains(d->object().layer())) d->Stamp(matrix, stampTex, hardness);
    }
    --stampAllDepth;
}

void Quarn_Destructible::StampAll(Vec2 position, Vec2 size, float angle, Texture* stampTex, float hardness,
                                  LayerMask layerMask) {
    if (!stampTex) return;
    StampAll(CalculateStampMatrix(position, size, angle), stampTex, hardness, layerMask);
}

void Quarn_Destructible::SliceAll(Vec2 startPos, Vec2 endPos, float thickness, Texture* stampTex, float hardness,
                                  LayerMask layerMask) {
    if (!stampTex) return;
    const Vec2 centre = (startPos + endPos) / 2.0f;
    const Vec2 d = endPos - startPos;
    // A slice is a stamp stretched along its y axis. From (0, 0) to (3, 4) with thickness 0.2, the
    // size is (0.2, 5) and the centre (1.5, 2).
    const Vec2 size(thickness, glm::length(d));
    // The factor is −180/π, which turns radians into degrees and reverses the direction.
    const float angle = Quarn_Helper::Atan2(d) * -57.29578f;
    StampAll(CalculateStampMatrix(centre, size, angle), stampTex, hardness, layerMask);
}

// ---- look-ups -----------------------------------------------------------------------------

bool Quarn_Destructible::GetAlpha(Vec2 position, std::uint8_t& alpha) {
    if (!ValidAlphaInput(alphaData.data(), alphaData.size(), alphaWidth, alphaHeight)) return false;
    const Vec4 p = WorldToPixelMatrix() * Vec4(position.x, position.y, 0.0f, 1.0f);
    // floor is needed because a cast truncates towards zero: −0.3 would become 0 and count as
    // inside the mask.
    const float fx = std::floor(p.x);
    const float fy = std::floor(p.y);
    // Compared as floats before the casts, so NaN and far-away positions return false. alpha is
    // then left unwritten.
    if (!(fx >= 0.0f && fx < static_cast<float>(alphaWidth) && fy >= 0.0f && fy < static_cast<float>(alphaHeight)))
        return false;
    alpha = alphaData[static_cast<std::int32_t>(fx) + static_cast<std::int32_t>(fy) * alphaWidth];
    return true;
}

std::uint8_t Quarn_Destructible::GetAlpha(Vec2 position) {
    std::uint8_t alpha = 0;
    // 0 stands for both a clear pixel and a position off the mask; the overload with the bool
    // result tells them apart.
    return GetAlpha(position, alpha) ? alpha : 0;
}

bool Quarn_Destructible::GetAlphaAll(Vec2 position, std::uint8_t& alpha, LayerMask layerMask) {
    for (Quarn_Destructible* d : Destructibles) {
        if (!d || !d->alive() || d->destroyPending()) continue;
        if (!layerMask.contains(d->object().layer())) continue;
        // The first object whose mask covers the position answers, even with an alpha of 0, and
        // overlapping ones later in the list are not asked.
        if (d->GetAlpha(position, alpha)) return true;
    }
    return false;
}

std::uint8_t Quarn_Destructible::GetAlphaAll(Vec2 position, LayerMask layerMask) {
    std::uint8_t alpha = 0;
    return GetAlphaAll(position, alpha, layerMask) ? alpha : 0;
}

// ---- splits, fixtures, messages -----------------------------------------------------------

void Quarn_Destructible::OnDestructibleSplit(const Quarn_SplitData& splitData) {
    // An index with no matching pixel count is ignored, which keeps the lookup below in range.
    if (splitData.Index < 0 || splitData.Index >= static_cast<std::int32_t>(splitData.SolidPixelCounts.size()))
        return;
    const std::int32_t count = splitData.SolidPixelCounts[splitData.Index];
    if (count < MinSplitPixels || splitData.SolidPixelThresholdTotal(MinSplitPixels) >= 2) {
        // Raised before the message goes out, so receivers already see the new depth.
        SplitDepth += 1;
        Quarn_Helper::SendToHierarchy(&object(), "OnDestructibleValidSplit", &splitData);
    }
}

Quarn_Fixture* Quarn_Destructible::AddFixture() {
    // The fixture sits on a child object and therefore follows this object's transform.
    engine::SceneObject* child = Quarn_Helper::CreateSceneObject("Fixture", &object());
    return child ? child->addComponent<Quarn_Fixture>() : nullptr;
}

void Quarn_Destructible::NotifyChanges() { Quarn_Helper::SendToHierarchy(&object(), "OnAlphaTexReplaced"); }

void Quarn_Destructible::NotifyChanges(std::int32_t xMin, std::int32_t xMax, std::int32_t yMin, std::int32_t yMax) {
    // Receivers get a pointer to this local, so one that needs the rectangle later must copy it.
    const Quarn_Rect rect{xMin, xMax, yMin, yMax};
    // A pointer keeps the argument inside the message's small buffer: no allocation per stamp.
    Quarn_Helper::SendToHierarchy(&object(), "OnAlphaTexModified", &rect);
}
