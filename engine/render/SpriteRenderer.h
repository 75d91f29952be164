#pragma once
// Draws a sprite at its object's placement: the sprite's quad around its pivot, tinted by a
// colour, optionally mirrored about the pivot, with the shared material and the object's
// property block ("_MainTex" is the sprite's texture unless the block sets another).
#include "engine/core/Color.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Drawable {
public:
    Ref<Sprite> sprite;              ///< nothing is drawn without one (saved)
    Color color = Color::white();    ///< multiplies the sprite's colours (saved)
    bool flipX = false;              ///< mirror left-right about the pivot (saved)
    bool flipY = false;              ///< mirror top-bottom about the pivot (saved)

    static void describe(TypeBuilder<SpriteRenderer>& t);

    /// The sprite's box in local space (B of the sprite, mirrored as drawn); zero without a sprite.
    LocalBounds localBounds() const;
    /// The four drawn corners in world space (bottom-left, bottom-right, top-right, top-left);
    /// false without a sprite.
    bool worldCorners(Vec3 out[4]) const;

    void draw(DrawContext& context) override;
};

}  // namespace engine
