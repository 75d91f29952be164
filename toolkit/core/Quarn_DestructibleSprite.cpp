/*
 * Ties the destructible alpha data to a sprite: it fills the data from the sprite's image, maps
 * world positions to alpha pixels, and hands the renderer what it needs to draw the sprite through
 * its alpha. The tick creates the data when there is none. The world mapping and the render
 * mapping are computed separately from the same sprite rectangle, original size, offsets and
 * shifts, so a change to one usually needs its counterpart in the other. Both rely on
 * DeserializeAlphaTex having brought the texture up to date first.
 */
#include "toolkit/core/Quarn_DestructibleSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Materials.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/core/Quarn_Helper.h"

using engine::Mat4;
using engine::Sprite;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

void Quarn_DestructibleSprite::describe(engine::TypeBuilder<Quarn_DestructibleSprite>& t) {
    t.field("Sharpness", &Quarn_DestructibleSprite::Sharpness);
    t.field("expectedPixelsToUnits", &Quarn_DestructibleSprite::expectedPixelsToUnits);
    t.field("expectedPivot", &Quarn_DestructibleSprite::expectedPivot);
    t.operation("CombinedHalveAlphaTex", &Quarn_DestructibleSprite::CombinedHalveAlphaTex);
}

// Looked up on first use and then kept; while the reference is empty, each call searches again.
engine::Material* Quarn_DestructibleSprite::DefaultMaterial() {
    if (!defaultMaterial) defaultMaterial = engine::Ref<engine::Material>(engine::Materials::find(engine::Materials::kAlphaMask));
    return defaultMaterial.get();
}

engine::SpriteRenderer* Quarn_DestructibleSprite::GetSpriteRenderer() {
    if (!cachedRenderer) cachedRenderer = engine::Ref<engine::SpriteRenderer>(getComponent<engine::SpriteRenderer>());
    return cachedRenderer.get();
}

// Read afresh on each call, so a swapped sprite affects the mappings at once, although the alpha
// data taken from the earlier sprite stays. Null without a renderer or without a sprite.
Sprite* Quarn_DestructibleSprite::CurrentSprite() {
    engine::SpriteRenderer* renderer = GetSpriteRenderer();
    return renderer ? renderer->sprite.get() : nullptr;
}

// ---- mapping ------------------------------------------------------------------------------

Vec3 Quarn_DestructibleSprite::CalculateAlphaTexScale() {
    // May create or rebuild alphaTex, so it has to run before the null test below.
    DeserializeAlphaTex();
    const Sprite* sprite = CurrentSprite();
    if (!alphaTex || !sprite) return {1.0f, 1.0f, 1.0f};
    const engine::LocalBounds b = sprite->bounds();
    const engine::RectF& r = sprite->rect();
    const float w = std::floor(sprite->textureRect().width);
    const float h = std::floor(sprite->textureRect().height);
    // Local units per alpha pixel: units per sprite pixel times sprite pixels per alpha pixel.
    // With bounds 2 units wide, a 200-pixel rectangle, no shift and an original width of 100, that
    // is 0.01 × 2 = 0.02. For a non-zero alphaWidth the last two factors cancel it out, so
    // cropping does not change the pixel size.
    const float x = Quarn_Helper::Divide(b.size.x, r.width) *
                    Quarn_Helper::Divide(w + alphaShiftX, static_cast<float>(alphaWidth)) *
                    Quarn_Helper::Divide(static_cast<float>(alphaWidth), static_cast<float>(originalWidth));
    const float y = Quarn_Helper::Divide(b.size.y, r.height) *
                    Quarn_Helper::Divide(h + alphaShiftY, static_cast<float>(alphaHeight)) *
                    Quarn_Helper::Divide(static_cast<float>(alphaHeight), static_cast<float>(originalHeight));
    return {x, y, 1.0f};
}

// Local position of the data's pixel (0, 0). With bounds from -1 to 1, a 200-pixel rectangle, no
// packing offset or shift, an original width of 100 and alphaX 25, px is 2 and x = -1 + 2 × 50 /
// 200 = -0.5.
Vec3 Quarn_DestructibleSprite::CalculateAlphaTexOffset() {
    DeserializeAlphaTex();
    const Sprite* sprite = CurrentSprite();
    if (!alphaTex || !sprite) return {1.0f, 1.0f, 1.0f};
    const engine::LocalBounds b = sprite->bounds();
    const engine::RectF& r = sprite->rect();
    const Vec2 q = sprite->textureRectOffset();
    // Sprite texture pixels per alpha pixel.
    const float px = Quarn_Helper::Divide(std::floor(sprite->textureRect().width), static_cast<float>(originalWidth));
    const float py = Quarn_Helper::Divide(std::floor(sprite->textureRect().height), static_cast<float>(originalHeight));
    // Half the shift is taken off here because the scale adds the whole shift to the size;
    // uncropped data thus grows evenly on both sides.
    const float x = b.min.x + b.size.x * Quarn_Helper::Divide(std::ceil(q.x) + px * static_cast<float>(alphaX) -
                                                                  0.5f * alphaShiftX, r.width);
    const float y = b.min.y + b.size.y * Quarn_Helper::Divide(std::ceil(q.y) + py * static_cast<float>(alphaY) -
                                                                  0.5f * alphaShiftY, r.height);
    return {x, y, 1.0f};
}

Mat4 Quarn_DestructibleSprite::WorldToPixelMatrix() {
    GetSpriteRenderer();
    DeserializeAlphaTex();
    const Mat4 worldToLocal = transform().worldToLocal();
    // Without a texture or sprite the result is plain local space, not pixels.
    if (!alphaTex || !CurrentSprite()) return worldToLocal;
    const Vec3 s = CalculateAlphaTexScale();
    const Vec3 o = CalculateAlphaTexOffset();
    // Applied right to left: world to local, subtract the origin, divide by the pixel size. With
    // origin -0.5 and scale 0.02, local x = 0 lands on pixel 25.
    return Quarn_Helper::ScalingMatrix(Quarn_Helper::Reciprocal(s)) * Quarn_Helper::TranslationMatrix(-o) *
           worldToLocal;
}

// How many times the alpha data's width and height fit into the whole sprite texture. A 512-pixel
// texture with a 128-pixel sprite rectangle, no shift, and data cropped from 128 to 64 gives 4 × 2
// = 8.
Vec2 Quarn_DestructibleSprite::CalculateAlphaScale(const Sprite* sprite) const {
    if (!sprite) return {0.0f, 0.0f};
    const engine::Texture* texture = sprite->texture();
    const float tw = texture ? static_cast<float>(texture->width()) : 0.0f;
    const float th = texture ? static_cast<float>(texture->height()) : 0.0f;
    const float w = std::floor(sprite->textureRect().width);
    const float h = std::floor(sprite->textureRect().height);
    const float x = Quarn_Helper::Divide(tw, w + alphaShiftX) *
                    Quarn_Helper::Divide(static_cast<float>(originalWidth), static_cast<float>(alphaWidth));
    const float y = Quarn_Helper::Divide(th, h + alphaShiftY) *
                    Quarn_Helper::Divide(static_cast<float>(originalHeight), static_cast<float>(alphaHeight));
    return {x, y};
}

// Where the data's pixel (0, 0) lies in the sprite texture, as a fraction of the texture's size.
// It starts from the packed rectangle's position in the texture, whereas the world mapping starts
// from the offset inside the sprite's own rectangle.
Vec2 Quarn_DestructibleSprite::CalculateAlphaOffset(const Sprite* sprite) const {
    if (!sprite) return {0.0f, 0.0f};
    const engine::Texture* texture = sprite->texture();
    const float tw = texture ? static_cast<float>(texture->width()) : 0.0f;
    const float th = texture ? static_cast<float>(texture->height()) : 0.0f;
    const engine::RectF& p = sprite->textureRect();
    const float px = Quarn_Helper::Divide(std::floor(p.width), static_cast<float>(originalWidth));
    const float py = Quarn_Helper::Divide(std::floor(p.height), static_cast<float>(originalHeight));
    // Unlike the world mapping, the whole sum is rounded up here.
    const float x = Quarn_Helper::Divide(std::ceil(p.x + px * static_cast<float>(alphaX)) - 0.5f * alphaShiftX, tw);
    const float y = Quarn_Helper::Divide(std::ceil(p.y + py * static_cast<float>(alphaY)) - 0.5f * alphaShiftY, th);
    return {x, y};
}

// ---- changes ------------------------------------------------------------------------------

void Quarn_DestructibleSprite::CombinedHalveAlphaTex() {
    BlurAlphaTex();
    HalveAlphaTex();
    Sharpness *= 2.0f;
}

// Sharpness has to go back with the rest, or doublings from earlier halvings would carry over to
// the fresh data.
void Quarn_DestructibleSprite::ResetAlphaData() {
    Quarn_Destructible::ResetAlphaData();
    Sharpness = 1.0f;
}

// ---- lifecycle ----------------------------------------------------------------------------

void Quarn_DestructibleSprite::OnCreated() {
    engine::SpriteRenderer* renderer = GetSpriteRenderer();
    if (!renderer) return;
    const engine::Material* material = renderer->sharedMaterial();
    // Only the engine's plain sprite material is swapped; any material of the scene's own stays.
    if (!material ||
        (!material->hasProperty("_AlphaTex") && material->name() == engine::Materials::kSpriteDefault))
        renderer->setSharedMaterial(DefaultMaterial());
}

void Quarn_DestructibleSprite::OnEnabled() {
    Quarn_Destructible::OnEnabled();
    DestructibleSprites.push_back(this);
}

// Leaves both registries, the base's and this class's own. Erasing keeps the remaining sprites in
// enabling order, and an absent entry is tolerated.
void Quarn_DestructibleSprite::OnDisabled() {
    Quarn_Destructible::OnDisabled();
    auto it = std::find(DestructibleSprites.begin(), DestructibleSprites.end(), this);
    if (it != DestructibleSprites.end()) DestructibleSprites.erase(it);
}

void Quarn_DestructibleSprite::OnTick() {
    GetSpriteRenderer();
    // The texture is never saved, so a loaded or cloned object can have data but no texture.
    // Rebuilding before the test keeps its damage; otherwise the whole sprite would be read in
    // again over it.
    DeserializeAlphaTex();
    if (alphaTex) return;
    if (Sprite* sprite = CurrentSprite()) {
        // Also refills an object whose alpha was dropped by DestroyAlphaTex, on its next tick,
        // from the sprite it shows then.
        ReplaceAlphaWith(sprite);
        // Sets the baseline for SolidPixelRatio, which therefore starts at 1 when the sprite has
        // solid pixels.
        originalSolidPixelCount = SolidPixelCount();
    }
}

void Quarn_DestructibleSprite::OnBeforeRender() {
    engine::SpriteRenderer* renderer = GetSpriteRenderer();
    Sprite* sprite = renderer ? renderer->sprite.get() : nullptr;
    // Without a sprite the renderer keeps whatever block it was given last.
    if (!sprite) return;
    if (!propertyBlock) propertyBlock = std::make_unique<engine::PropertyBlock>();
    engine::PropertyBlock& block = *propertyBlock;
    block.clear();
    block.setTexture("_MainTex", sprite->texture());
    // Stamps only mark the data dirty, so the rebuild must happen before the texture is bound for
    // this frame.
    DeserializeAlphaTex();
    block.setTexture("_AlphaTex", alphaTex.get());
    const Vec2 scale = CalculateAlphaScale(sprite);
    const Vec2 offset = CalculateAlphaOffset(sprite);
    block.setVector("_AlphaScale", Vec4(scale.x, scale.y, 0.0f, 0.0f));
    block.setVector("_AlphaOffset", Vec4(offset.x, offset.y, 0.0f, 0.0f));
    block.setFloat("_Sharpness", Sharpness);
    // The renderer copies the values now, so one block serves every object.
    renderer->setPropertyBlock(block);
}
