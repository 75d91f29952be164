#pragma once
// A sprite: a rectangle of an image with a pivot and a pixels-per-unit scale. The quantities the
// sprite hands out (all in pixels unless said otherwise):
//   bounds()            B: the sprite's box in its own local space, in world units
//   rect()              R: the sprite's rectangle in its source image
//   textureRect()       P: the rectangle it occupies in the texture it is packed into
//   textureRectOffset() Q: the offset of P inside R
//   texture()           T: the packed texture (the source image's texture when unpacked)
// An unpacked sprite has P = R and Q = (0, 0). A packed sprite may be trimmed: P is then smaller
// than R and Q says where the kept part sits inside R.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/data/Asset.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

namespace engine {

/// A box in local space: min corner and size (z of both is 0 for sprites).
struct LocalBounds {
    Vec3 min{0.0f};
    Vec3 size{0.0f};
    Vec3 max() const { return min + size; }
    Vec3 center() const { return min + size * 0.5f; }
};

class Sprite final : public Asset {
public:
    /// An unpacked sprite over `rect` of `texture`; pivot is normalised within the rectangle
    /// ((0.5, 0.5) is the centre); pixelsPerUnit <= 0 becomes 100.
    static std::unique_ptr<Sprite> make(Texture* texture, RectF rect, Vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.0f);
    /// A sprite packed into `atlas` at `textureRect`, its kept part at `textureRectOffset` inside
    /// a source rectangle of rect's size.
    static std::unique_ptr<Sprite> makePacked(Texture* atlas, RectF rect, RectF textureRect, Vec2 textureRectOffset,
                                              Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
    /// make() adopted by the asset store (freed when destroyed).
    static Sprite* create(Texture* texture, RectF rect, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

    /// T; nullptr when the texture is gone.
    Texture* texture() const { return texture_.get(); }
    const RectF& rect() const { return rect_; }
    const RectF& textureRect() const { return textureRect_; }
    Vec2 textureRectOffset() const { return textureRectOffset_; }
    bool packed() const { return packed_; }
    /// Normalised pivot within rect().
    Vec2 pivot() const { return pivot_; }
    /// Pivot in pixels from rect()'s corner.
    Vec2 pivotPixels() const { return pivot_ * rect_.size(); }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    /// B: min = -pivotPixels / ppu, size = R.size / ppu.
    LocalBounds bounds() const;

    /// The drawn quad in local units (the kept part P placed at Q inside B) and its texture
    /// coordinates in T (0..1). Corners: bottom-left, bottom-right, top-right, top-left.
    void quad(Vec2 corners[4], Vec2 uvs[4]) const;

private:
    Ref<Texture> texture_;
    RectF rect_;
    RectF textureRect_;
    Vec2 textureRectOffset_{0.0f};
    Vec2 pivot_{0.5f};
    float pixelsPerUnit_ = 100.0f;
    bool packed_ = false;
};

}  // namespace engine
