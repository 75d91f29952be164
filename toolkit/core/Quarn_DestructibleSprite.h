#pragma once
// The destructible component for a scene object drawn by a sprite renderer. It takes its first
// alpha data from the sprite's own image, maps world positions to alpha pixels through the
// sprite's geometry, and just before the object is drawn hands the renderer its alpha texture and
// the numbers with which the masking shader lays that texture over the sprite:
//   alpha coordinate = (main-texture coordinate − "_AlphaOffset".xy) × "_AlphaScale".xy.
//
// Sprite quantities used: B (local bounds, world units), R (sprite rectangle in its source image),
// P (packed rectangle in its texture), Q (offset of P inside R), T (packed texture); W = floor(P.width),
// H = floor(P.height), and the alpha shifts sx, sy of the destructible.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/PropertyBlock.h"
#include "toolkit/core/Quarn_Destructible.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

class Quarn_DestructibleSprite : public Quarn_Destructible {
public:
    /// Every enabled destructible sprite, in enabling order (main thread only).
    static inline std::vector<Quarn_DestructibleSprite*> DestructibleSprites;

    /// Edge sharpness handed to the shader as "_Sharpness". Default 1; doubled by each
    /// CombinedHalveAlphaTex, back to 1 with every ReplaceAlphaWith.
    float Sharpness = 1.0f;

    static void describe(engine::TypeBuilder<Quarn_DestructibleSprite>& t);

    /// The material "Sprites-Default (Quarnworks)", loaded on first need (nullptr when there is none;
    /// the next call tries again).
    static engine::Material* DefaultMaterial();

    /// The object's sprite renderer, looked up on first need and kept (nullptr when it has none).
    engine::SpriteRenderer* GetSpriteRenderer();

    /// S(1 / alpha pixel size) · T(−alpha image corner) · world-to-local; the plain world-to-local
    /// matrix without an alpha texture or a sprite.
    engine::Mat4 WorldToPixelMatrix() override;
    /// Local-space size of one alpha pixel (z = 1); (1, 1, 1) without an alpha texture or a sprite.
    engine::Vec3 CalculateAlphaTexScale();
    /// Local-space position of the alpha image's pixel (0, 0) corner (z = 1); (1, 1, 1) without an
    /// alpha texture or a sprite.
    engine::Vec3 CalculateAlphaTexOffset();
    /// Shader scale from main-texture to alpha-texture coordinates.
    engine::Vec2 CalculateAlphaScale(const engine::Sprite* sprite) const;
    /// Shader offset in main-texture coordinates.
    engine::Vec2 CalculateAlphaOffset(const engine::Sprite* sprite) const;
    /// BlurAlphaTex, HalveAlphaTex, then Sharpness × 2.
    void CombinedHalveAlphaTex();
    /// The destructible's reset, and Sharpness back to 1.
    void ResetAlphaData() override;

protected:
    /// Applies the default material rule to the sprite renderer found at this moment.
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    /// Takes the alpha from the sprite while there is none.
    void OnTick() override;
    /// Fills the shared property block and applies it to the sprite renderer.
    void OnBeforeRender() override;

private:
    engine::Sprite* CurrentSprite();

    static inline engine::Ref<engine::Material> defaultMaterial;
    static inline std::unique_ptr<engine::PropertyBlock> propertyBlock;

    engine::Ref<engine::SpriteRenderer> cachedRenderer;
    // Saved with the component; nothing at run time reads or writes them.
    float expectedPixelsToUnits = 0.0f;
    engine::Vec2 expectedPivot{0.0f, 0.0f};
};
