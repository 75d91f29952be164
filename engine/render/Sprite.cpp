/*
 * Builds sprites over a rectangle of a texture and turns them into drawable geometry. make() sets
 * the unpacked state, and both makePacked() and create() start from its result. bounds() measures
 * the full source rectangle while quad() covers just the kept part, both with the pivot as local
 * origin.
 */
#include "engine/render/Sprite.h"

#include "engine/data/AssetStore.h"

namespace engine {

std::unique_ptr<Sprite> Sprite::make(Texture* texture, RectF rect, Vec2 pivot, float pixelsPerUnit) {
    auto s = std::make_unique<Sprite>();
    s->texture_ = Ref<Texture>(texture);
    s->rect_ = rect;
    s->textureRect_ = rect;
    s->pivot_ = pivot;
    s->pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    return s;
}

std::unique_ptr<Sprite> Sprite::makePacked(Texture* atlas, RectF rect, RectF textureRect, Vec2 textureRectOffset,
                                           Vec2 pivot, float pixelsPerUnit) {
    auto s = make(atlas, rect, pivot, pixelsPerUnit);
    s->textureRect_ = textureRect;
    s->textureRectOffset_ = textureRectOffset;
    s->packed_ = true;
    return s;
}

Sprite* Sprite::create(Texture* texture, RectF rect, Vec2 pivot, float pixelsPerUnit) {
    return AssetStore::adopt(make(texture, rect, pivot, pixelsPerUnit));
}

LocalBounds Sprite::bounds() const {
    LocalBounds b;
    b.min = Vec3(-pivotPixels() / pixelsPerUnit_, 0.0f);
    b.size = Vec3(rect_.size() / pixelsPerUnit_, 0.0f);
    return b;
}

void Sprite::quad(Vec2 corners[4], Vec2 uvs[4]) const {
    // With a 100 x 50 rect, a centred pivot, offset (10, 5) and 100 pixels per unit, lo is (-0.4,
    // -0.2); an 80 x 40 kept part then puts hi at (0.4, 0.2).
    const Vec2 lo = (textureRectOffset_ - pivotPixels()) / pixelsPerUnit_;
    const Vec2 hi = lo + textureRect_.size() / pixelsPerUnit_;
    corners[0] = {lo.x, lo.y};
    corners[1] = {hi.x, lo.y};
    corners[2] = {hi.x, hi.y};
    corners[3] = {lo.x, hi.y};
    const Texture* t = texture_.get();
    // A missing or zero-sized texture divides by 1, which avoids a division by zero.
    const float tw = t && t->width() > 0 ? static_cast<float>(t->width()) : 1.0f;
    const float th = t && t->height() > 0 ? static_cast<float>(t->height()) : 1.0f;
    const float u0 = textureRect_.x / tw, u1 = textureRect_.xMax() / tw;
    const float v0 = textureRect_.y / th, v1 = textureRect_.yMax() / th;
    uvs[0] = {u0, v0};
    uvs[1] = {u1, v0};
    uvs[2] = {u1, v1};
    uvs[3] = {u0, v1};
}

}  // namespace engine
