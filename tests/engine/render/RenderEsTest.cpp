// The same shaders on an OpenGL ES 3.0 context (the phones' path), where the platform offers one.
#include "RenderFixture.h"
#include "engine/render/Materials.h"
#include "engine/render/PropertyBlock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace engine::test {

namespace {
// Draws a masked sprite and a canvas label in one frame on an OpenGL ES context and checks both by
// reading pixels back. The override asks for ES when the fixture creates the display, and the test
// skips itself if another kind of context came back.
class RenderEsTest : public RenderFixture {
protected:
    DisplayOptions displayOptions() const override {
        DisplayOptions o = RenderFixture::displayOptions();
        o.preferEs = true;
        return o;
    }
};
}  // namespace

TEST_F(RenderEsTest, MaskedSpritesAndTextDrawOnEs) {
    if (!Display::usesEs()) GTEST_SKIP() << "no OpenGL ES context here";
    makeCamera(1.2f);
    // 64 texels at 64 per unit make one unit, which is 100 pixels here: x 110 to 210, with the
    // middle at 160.
    SpriteRenderer* r = makeSprite(solidTexture(64, 64, Color::white()), {0, 0, 0}, 64.0f);
    Texture* alpha = Texture::create(2, 1, TextureFormat::Alpha8);
    alpha->setFilter(FilterMode::Point);
    // Only the right texel is set, and point filtering keeps the change sharp at x 160. The probes
    // at 130 and 190 fall well to either side.
    alpha->setPixel(1, 0, Color::white());
    r->setSharedMaterial(Materials::alphaMask());
    PropertyBlock b;
    b.setTexture("_AlphaTex", alpha);
    r->setPropertyBlock(b);
    SceneObject* canvas = Scene::active().createObject("Canvas");
    canvas->addComponent<Canvas>();
    SceneObject* label = Scene::active().createObject("Label", canvas);
    auto* lr = label->addComponent<UiRect>();
    // Puts the label in the lower-left corner, where the pixels are read back; the sprite starts
    // further right, at x 110.
    lr->anchorMin = lr->anchorMax = lr->pivot = {0, 0};
    lr->size = {300, 120};
    auto* t = label->addComponent<UiText>();
    t->text = "ES";
    t->fontSize = 100;
    t->color = Color(1, 0, 0, 1);
    frame();
    EXPECT_TRUE(near(pixel(130, 120), {0, 0, 0, 255})) << "expected the clear half of the mask hidden on ES";
    EXPECT_TRUE(near(pixel(190, 120), {255, 255, 255, 255})) << "expected the solid half shown on ES";
    int red = 0;
    for (const Pixel32& p : Display::device().readPixels(0, 0, 80, 40)) red += p.r > 200 && p.g < 60;
    EXPECT_GT(red, 20) << "expected the text drawn on ES";
}

}  // namespace engine::test
