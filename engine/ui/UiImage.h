#pragma once
// An interface image: a sprite (or a plain colour without one) stretched over its rectangle,
// tinted by its colour; optionally keeping the sprite's aspect ratio (centred).
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

class UiImage : public UiGraphic {
public:
    Ref<Sprite> sprite;          ///< empty: a plain rectangle of the colour (saved)
    bool preserveAspect = false; ///< fit the sprite inside the rectangle, centred (saved)

    static void describe(TypeBuilder<UiImage>& t);

    /// Sizes the rectangle to the sprite's own size: its rectangle in pixels × 100 / pixels per unit
    /// (canvas units). Nothing without a sprite or a UiRect.
    void setNativeSize();
    void setSprite(Sprite* s) { sprite = Ref<Sprite>(s); }

    void drawUi(UiDrawContext& context, const RectF& rect) override;
};

}  // namespace engine
