#pragma once
// The abstract component that makes a scene object destructible. It owns the object's alpha data
// (one byte of opacity per pixel, row-major, row 0 at the bottom; 0 empty, 255 solid, solid for
// counting at 128 or more), its place inside the object's original image, and an 8-bit alpha
// texture copy of it for rendering. Replacement, cropping, blurring, halving and stamping change
// the data; each change is announced to the object and its descendants ("OnAlphaTexReplaced",
// "OnAlphaTexModified" with the changed Quarn_Rect). Enabled destructibles are kept in a
// class-wide registry through which stamping, slicing and alpha look-ups reach every object.
//
// How a world position maps to alpha pixels is left to subclasses (WorldToPixelMatrix).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {
class Sprite;
template <class T>
class TypeBuilder;
}  // namespace engine

class Quarn_Fixture;
class Quarn_SplitData;

class Quarn_Destructible : public engine::Component {
public:
    /// Every enabled destructible, in enabling order (main thread only).
    static inline std::vector<Quarn_Destructible*> Destructibles;
    /// Scratch copy of Destructibles taken at the start of each StampAll.
    static inline std::vector<engine::Ref<Quarn_Destructible>> DestructiblesCopy;

    /// Optional density map over the original image: its alpha (0..1) scales down what a stamp
    /// removes (1 = immune). Must be readable.
    engine::Ref<engine::Texture> DensityTex;
    /// Skipped by StampAll (and so by explosions and slicing). Default false.
    bool Indestructible = false;
    /// Point filtering for the alpha texture; bilinear when false. Default false.
    bool Binary = false;
    /// Valid splits this object's lineage has gone through. Default 0.
    std::int32_t SplitDepth = 0;
    /// Solid-pixel threshold for judging splits. Default 50.
    std::int32_t MinSplitPixels = 50;

    static void describe(engine::TypeBuilder<Quarn_Destructible>& t);

    // ---- mapping (subclasses) -------------------------------------------------------------

    /// World position (z = 0) → alpha pixel coordinates; pixel (i, j) covers [i, i+1) × [j, j+1).
    virtual engine::Mat4 WorldToPixelMatrix() = 0;
    /// Split judgement for the piece receiving the message ("OnDestructibleSplit" receiver).
    virtual void OnDestructibleSplit(const Quarn_SplitData& splitData);
    /// SplitDepth, alphaX, alphaY, alphaShiftX and alphaShiftY back to 0.
    virtual void ResetAlphaData();

    // ---- state ----------------------------------------------------------------------------

    /// The alpha texture after the rebuild step; nullptr without alpha data. Owned by this component.
    engine::Texture* AlphaTex();
    /// The live alpha array (empty when there is none).
    std::vector<std::uint8_t>& AlphaData() { return alphaData; }
    const std::vector<std::uint8_t>& AlphaData() const { return alphaData; }
    /// Replaces the array only: no copy, no size change, no dirty flag, no message (the split
    /// builder detaches the array while it clones and puts it back).
    void SetAlphaData(std::vector<std::uint8_t> newAlphaData) { alphaData = std::move(newAlphaData); }
    std::int32_t AlphaWidth() const { return alphaWidth; }
    std::int32_t AlphaHeight() const { return alphaHeight; }
    /// Position of the data's pixel (0, 0) inside the original image, in alpha pixels.
    std::int32_t AlphaX() const { return alphaX; }
    std::int32_t AlphaY() const { return alphaY; }
    /// Corrections, in sprite texture pixels, added to the sprite's size when laying the alpha over it.
    float AlphaShiftX() const { return alphaShiftX; }
    float AlphaShiftY() const { return alphaShiftY; }
    /// Size of the full original image, in current alpha pixels.
    std::int32_t OriginalWidth() const { return originalWidth; }
    std::int32_t OriginalHeight() const { return originalHeight; }
    std::int32_t OriginalSolidPixelCount() const { return originalSolidPixelCount; }
    /// Pixels of 128 or more, cached until the next change.
    std::int32_t SolidPixelCount();
    /// SolidPixelCount / OriginalSolidPixelCount (0 when the original count is 0).
    float SolidPixelRatio();
    /// True when the alpha texture must be rebuilt from the data before its next use.
    bool IsDirty() const { return dirty; }

    // ---- changes --------------------------------------------------------------------------

    /// The texture must be rebuilt and the solid count recounted.
    void MarkAsDirty();
    /// OriginalSolidPixelCount = SolidPixelCount.
    void RecalculateOriginalSolidPixelCount();
    /// Alpha of the sprite's packed rectangle; clears the alpha data when the sprite or its texture is absent.
    void ReplaceAlphaWith(engine::Sprite* newSprite);
    /// Alpha of the whole texture; clears the alpha data when the texture is absent.
    void ReplaceAlphaWith(engine::Texture* newTexture);
    /// New data that restarts the object as a new original. Invalid input (absent, a size ≤ 0,
    /// fewer than width × height bytes) clears the alpha data and texture.
    void ReplaceAlphaWith(const std::uint8_t* newAlphaData, std::size_t length, std::int32_t newAlphaWidth,
                          std::int32_t newAlphaHeight);
    void ReplaceAlphaWith(const std::vector<std::uint8_t>& newAlphaData, std::int32_t newAlphaWidth,
                          std::int32_t newAlphaHeight);
    /// A crop made by the caller whose pixel (0, 0) lay at (offsetX, offsetY) in the current data;
    /// invalid input is ignored.
    void SubsetAlphaWith(const std::uint8_t* newAlphaData, std::size_t length, std::int32_t newAlphaWidth,
                         std::int32_t newAlphaHeight, std::int32_t offsetX, std::int32_t offsetY);
    void SubsetAlphaWith(const std::vector<std::uint8_t>& newAlphaData, std::int32_t newAlphaWidth,
                         std::int32_t newAlphaHeight, std::int32_t offsetX, std::int32_t offsetY);
    /// New pixels of the current size; another size (or too few bytes) is ignored.
    void UpdateAlphaWith(const std::uint8_t* newAlphaData, std::size_t length, std::int32_t newAlphaWidth,
                         std::int32_t newAlphaHeight);
    void UpdateAlphaWith(const std::vector<std::uint8_t>& newAlphaData, std::int32_t newAlphaWidth,
                         std::int32_t newAlphaHeight);
    /// 3 × 3 box blur, pixels outside counting as 0.
    void BlurAlphaTex();
    /// Halves the alpha resolution (and the original size and offsets with it).
    void HalveAlphaTex();
    /// Drops the alpha data and texture; offsets, shifts and original sizes stay. No message.
    void DestroyAlphaTex();

    // ---- stamping and look-ups ------------------------------------------------------------

    /// Subtracts stampTex's alpha × hardness, its unit square placed by stampMatrix, from this object.
    void Stamp(const engine::Mat4& stampMatrix, engine::Texture* stampTex, float hardness);
    /// The same with the stamp centred on position, size world units, turned by angle degrees.
    void Stamp(engine::Vec2 position, engine::Vec2 size, float angle, engine::Texture* stampTex, float hardness);
    /// Alpha under a world position; false outside the data or without data.
    bool GetAlpha(engine::Vec2 position, std::uint8_t& alpha);
    /// Alpha under a world position, 0 when the look-up fails.
    std::uint8_t GetAlpha(engine::Vec2 position);
    /// Raw pixel read: no checks.
    std::uint8_t FastGetAlpha(std::int32_t x, std::int32_t y) const { return alphaData[x + y * alphaWidth]; }
    /// Raw pixel write: no checks, no flags, no message.
    void FastSetAlpha(std::int32_t x, std::int32_t y, std::uint8_t alpha) { alphaData[x + y * alphaWidth] = alpha; }
    /// Subtracts trunc(opacity × 255) (scaled by the density map) from pixel i = x + y × width and
    /// returns the new value. No checks.
    std::uint8_t FastPaint(std::int32_t i, std::int32_t x, std::int32_t y, float opacity);
    /// FastPaint, also writing the result into the alpha texture (marked changed; upload left to the caller).
    void FastPaintBoth(std::int32_t i, std::int32_t x, std::int32_t y, float opacity);

    /// A child object "Fixture" under this object with a Quarn_Fixture component.
    Quarn_Fixture* AddFixture();
    /// Touches the density texture once so its pixels are fetched before the first stamp.
    void CacheTexures();

    // ---- every destructible ---------------------------------------------------------------

    /// T(position) · R(angle) · S(size) · T(−0.5, −0.5): the stamp's unit square centred on position.
    static engine::Mat4 CalculateStampMatrix(engine::Vec2 position, engine::Vec2 size, float angle);
    /// Stamps every enabled, destructible object whose layer is in layerMask.
    static void StampAll(const engine::Mat4& matrix, engine::Texture* stampTex, float hardness,
                         engine::LayerMask layerMask = engine::LayerMask::all());
    static void StampAll(engine::Vec2 position, engine::Vec2 size, float angle, engine::Texture* stampTex,
                         float hardness, engine::LayerMask layerMask = engine::LayerMask::all());
    /// A stamp stretched along startPos → endPos, thickness world units wide.
    static void SliceAll(engine::Vec2 startPos, engine::Vec2 endPos, float thickness, engine::Texture* stampTex,
                         float hardness, engine::LayerMask layerMask = engine::LayerMask::all());
    /// Alpha of the first registered object (in enabling order) that has data under position.
    static bool GetAlphaAll(engine::Vec2 position, std::uint8_t& alpha,
                            engine::LayerMask layerMask = engine::LayerMask::all());
    static std::uint8_t GetAlphaAll(engine::Vec2 position, engine::LayerMask layerMask = engine::LayerMask::all());

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    /// Rebuilds the alpha texture when dirty or missing, then applies the filter mode.
    void DeserializeAlphaTex();

    // Alpha state, saved with the component (so with scenes, templates and clones).
    std::int32_t originalSolidPixelCount = 0;
    std::int32_t originalWidth = 0;
    std::int32_t originalHeight = 0;
    std::int32_t alphaX = 0;
    std::int32_t alphaY = 0;
    std::int32_t alphaWidth = 0;
    std::int32_t alphaHeight = 0;
    std::vector<std::uint8_t> alphaData;
    float alphaScaleX = 0.0f;
    float alphaScaleY = 0.0f;
    float alphaShiftX = 0.0f;
    float alphaShiftY = 0.0f;
    std::int32_t cachedSolidPixelCount = -1;
    bool dirty = false;

    // Never saved: rebuilt from alphaData on demand.
    engine::Ref<engine::Texture> alphaTex;

private:
    void ReplaceAlphaData(const std::uint8_t* newAlphaData, std::int32_t newAlphaWidth, std::int32_t newAlphaHeight);
    void NotifyChanges();
    void NotifyChanges(std::int32_t xMin, std::int32_t xMax, std::int32_t yMin, std::int32_t yMax);
    static bool ValidAlphaInput(const std::uint8_t* data, std::size_t length, std::int32_t width, std::int32_t height);
};
