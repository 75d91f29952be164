/*
 * Alternates an image between two sprites. The image is looked up once, on creation, and after
 * that m_swapped alone decides which sprite comes next, whatever the image shows at that moment.
 */
#include "game/audio/SpriteSwapper.h"

void SpriteSwapper::describe(engine::TypeBuilder<SpriteSwapper>& t) {
    t.field("enabledSprite", &SpriteSwapper::enabledSprite);
    t.field("disabledSprite", &SpriteSwapper::disabledSprite);
    t.operation("SwapSprite", &SpriteSwapper::SwapSprite);
}

void SpriteSwapper::OnCreated() { m_image = getComponent<engine::UiImage>(); }

void SpriteSwapper::SwapSprite() {
    engine::UiImage* image = m_image.get();
    if (!m_swapped) {
        if (image) image->sprite = enabledSprite;
        m_swapped = true;
    } else {
        if (image) image->sprite = disabledSprite;
        m_swapped = false;
    }
}
