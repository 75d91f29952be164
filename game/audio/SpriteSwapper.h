#pragma once
// Flips the picture of the image on its object between two sprites. The first swap shows
// enabledSprite, the next disabledSprite, and so on; the scenes pick the sprites accordingly
// (a toggle that starts off swaps once to its "off" picture, kept in enabledSprite).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"

class SpriteSwapper : public engine::Component {
public:
    /// Shown by a swap from the unswapped state (scene data).
    engine::Ref<engine::Sprite> enabledSprite;
    /// Shown by a swap from the swapped state (scene data).
    engine::Ref<engine::Sprite> disabledSprite;
    /// The last swap showed enabledSprite.
    bool m_swapped = false;
    /// The image on the same object, found when the component is created.
    engine::Ref<engine::UiImage> m_image;

    static void describe(engine::TypeBuilder<SpriteSwapper>& t);

    /// Shows the other sprite and flips m_swapped (the mark flips also without an image).
    void SwapSprite();

protected:
    void OnCreated() override;
};
