/*
 * Checks two toggles that write one of two values to the image on their own object, a sprite or a
 * colour, and flip a boolean mark with every swap. The first swap applies the enabled value and
 * sets the mark, the second applies the disabled value and clears it, and so on. The mark changes
 * even when the object has no image to write to.
 */
#include "AudioFixture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"
#include "game/audio/ColorSwapper.h"
#include "game/audio/SpriteSwapper.h"

using engine::Color;
using engine::Sprite;
using engine::UiImage;

TEST_F(AudioFixture, SpriteSwapperAlternatesStartingWithTheEnabledSprite) {
    engine::SceneObject* o = scene().createObject("Toggle");
    auto* image = o->addComponent<UiImage>();
    // Three rectangles of different size make three distinct sprites; the starting one is neither
    // of the swap values, so the first swap has to replace it.
    Sprite* start = Sprite::create(nullptr, {0, 0, 1, 1});
    Sprite* enabled = Sprite::create(nullptr, {0, 0, 2, 2});
    Sprite* disabled = Sprite::create(nullptr, {0, 0, 3, 3});
    image->setSprite(start);
    auto* swapper = o->addComponent<SpriteSwapper>();
    swapper->enabledSprite = enabled;
    swapper->disabledSprite = disabled;
    const Sprite* expected[] = {enabled, disabled, enabled, disabled};
    for (int i = 0; i < 4; ++i) {
        swapper->SwapSprite();
        EXPECT_EQ(image->sprite.get(), expected[i]) << "swap " << i + 1;
        // With i counted from 0, swaps 1 and 3 leave the mark true and swaps 2 and 4 leave it
        // false, in step with the expected sprites.
        EXPECT_EQ(swapper->m_swapped, i % 2 == 0) << "swap " << i + 1 << ": the mark";
    }
}

TEST_F(AudioFixture, ColorSwapperAlternatesStartingWithTheEnabledColor) {
    engine::SceneObject* o = scene().createObject("Tinted");
    auto* image = o->addComponent<UiImage>();
    auto* swapper = o->addComponent<ColorSwapper>();
    swapper->enabledColor = Color{1, 0, 0, 1};
    // The alpha differs from the enabled colour's too, so a swap that copied just red, green and
    // blue would fail on the 0.5.
    swapper->disabledColor = Color{0, 0, 1, 0.5f};
    for (int i = 0; i < 4; ++i) {
        swapper->SwapColor();
        const Color want = i % 2 == 0 ? swapper->enabledColor : swapper->disabledColor;
        EXPECT_TRUE(image->color.r == want.r && image->color.g == want.g && image->color.b == want.b &&
                    image->color.a == want.a)
            << "swap " << i + 1 << ": " << (i % 2 == 0 ? "enabled" : "disabled") << " colour";
        EXPECT_EQ(swapper->swaped, i % 2 == 0) << "swap " << i + 1 << ": the mark";
    }
}

TEST_F(AudioFixture, SwappersWithoutAnImageOnlyFlipTheirMark) {
    engine::SceneObject* o = scene().createObject("Bare");
    auto* sprites = o->addComponent<SpriteSwapper>();
    auto* colors = o->addComponent<ColorSwapper>();
    // Both components sit on an object with no UiImage, so these calls must get past the missing
    // target and still reach the flip.
    sprites->SwapSprite();
    colors->SwapColor();
    EXPECT_TRUE(sprites->m_swapped && colors->swaped) << "the marks flip without an image";
}
