// Saved frames, interface drawing and debug lines, read back from the GL frame target.
#include <SDL_image.h>

#include "RenderFixture.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace engine::test {

namespace {

// Draws a green box and a label from the immediate-mode pass.
struct CaptureOverlay : Component {
    // The box is given as left, top, width and height with y running down, while frame pixels
    // count up from the bottom. That is why the test below reads it at 240 - 25.
    void OnInterfacePass() override {
        ImmediateUi::box({10, 10, 50, 30}, Color(0, 1, 0, 1));
        UiStyle s;
        s.fontSize = 24;
        ImmediateUi::label(ImmediateUi::anchoredRect(TextAnchor::LowerRight, 4), "Hi", s);
    }
};

class RenderCaptureTest : public RenderFixture {
protected:
    // Counts pixels inside a frame rectangle (origin bottom-left) that are not the background.
    static int inkIn(int x, int y, int w, int h, Pixel32 background) {
        int n = 0;
        // near leaves alpha out, so a pixel counts as ink only when red, green or blue is more
        // than 10 away from the background.
        for (const Pixel32& p : Display::device().readPixels(x, y, w, h)) n += near(p, background, 10) ? 0 : 1;
        return n;
    }
};

}  // namespace

TEST_F(RenderCaptureTest, SavedPictureHasTheTopRowFirst) {
    makeCamera(1.2f);
    // Red over the upper half of the view, green over the lower half.
    makeSprite(solidTexture(32, 12, Color(1, 0, 0, 1)), {0, 0.6f, 0}, 10.0f);
    // Each sprite is 3.2 x 1.2 units and the view 3.2 x 2.4, so the two fill the whole frame and
    // meet at its middle.
    makeSprite(solidTexture(32, 12, Color(0, 1, 0, 1)), {0, -0.6f, 0}, 10.0f);
    frame();
    const std::string path = std::string(VANTOR_BUILD_DIR) + "/render_capture_test.png";
    ASSERT_TRUE(Display::captureTo(path)) << "expected the frame to be saved";
    SDL_Surface* raw = IMG_Load(path.c_str());
    ASSERT_NE(raw, nullptr) << "expected the PNG to load back";
    // Converting to RGBA32 fixes the byte order as r, g, b, a whatever format the PNG loaded as,
    // so the pixels can be read as Pixel32.
    SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(img, nullptr) << "expected the PNG to convert";
    auto at = [&](int x, int y) {
        // The pitch is in bytes and may include padding, so the row is found by byte offset before
        // the cast to whole pixels.
        return reinterpret_cast<const Pixel32*>(static_cast<const std::uint8_t*>(img->pixels) + y * img->pitch)[x];
    };
    // Picture rows count from the top, the opposite of the device's rows, so row 20 must come from
    // the upper, red half.
    EXPECT_TRUE(near(at(160, 20), {255, 0, 0, 255})) << "expected red near the picture's top, got " << str(at(160, 20));
    EXPECT_TRUE(near(at(160, 220), {0, 255, 0, 255})) << "expected green near the picture's bottom, got "
                                                       << str(at(160, 220));
    // Needs its own check because near does not compare alpha.
    EXPECT_EQ(at(160, 20).a, 255) << "expected an opaque picture";
    SDL_FreeSurface(img);
}

TEST_F(RenderCaptureTest, CanvasTextAndImagesDrawInsideTheirRectangles) {
    makeCamera(1.2f);
    SceneObject* canvas = Scene::active().createObject("Canvas");
    canvas->addComponent<Canvas>();
    // At 320 x 240 the 1280 x 720 reference gives a scale of sqrt(0.25 * 0.333).
    SceneObject* box = Scene::active().createObject("Box", canvas);
    auto* r = box->addComponent<UiRect>();
    // With both anchors and the pivot at the lower-left corner, position and size are plain
    // distances from that corner. At the scale of about 0.289, the image starts near pixel 11.5
    // and is about 115 x 58 pixels.
    r->anchorMin = r->anchorMax = {0, 0};
    r->pivot = {0, 0};
    r->position = {40, 40};
    r->size = {400, 200};
    box->addComponent<UiImage>()->color = Color(0, 0, 1, 1);
    SceneObject* label = Scene::active().createObject("Label", box);
    auto* lr = label->addComponent<UiRect>();
    // Anchors from 0 to 1 with no extra size stretch the label over the whole image, so centred
    // text lands inside it.
    lr->anchorMin = {0, 0};
    lr->anchorMax = {1, 1};
    lr->size = {0, 0};
    auto* text = label->addComponent<UiText>();
    text->text = "Hello";
    text->fontSize = 96;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color(1, 1, 0, 1);
    frame();

    const RectF s = r->screenRect();
    // The casts cut off fractions, so the checks keep a pixel or two away from the edges: 2 inside
    // for the corner, 1 outside for the empty areas.
    const int x = static_cast<int>(s.x), y = static_cast<int>(s.y), w = static_cast<int>(s.width),
              h = static_cast<int>(s.height);
    EXPECT_TRUE(near(pixel(x + 2, y + 2), {0, 0, 255, 255})) << "expected the image's corner blue";
    int yellow = 0;
    // The low blue limit keeps the blue image itself from counting as text.
    for (const Pixel32& p : Display::device().readPixels(x, y, w, h)) yellow += p.r > 200 && p.g > 200 && p.b < 60;
    EXPECT_GT(yellow, 50) << "expected the text's glyphs inside the image";
    EXPECT_EQ(inkIn(0, 0, 320, y - 1, {0, 0, 0, 255}), 0) << "expected nothing drawn below the image";
    EXPECT_EQ(inkIn(x + w + 1, 0, 320 - x - w - 1, 240, {0, 0, 0, 255}), 0) << "expected nothing right of the image";
}

TEST_F(RenderCaptureTest, ImmediateLabelsAndDebugLinesDrawOnTop) {
    makeCamera(1.2f);
    // 64 texels at 20 per unit make a 3.2-unit square that covers the whole view, so a red pixel
    // on the line's path shows that the line was drawn over the sprite.
    makeSprite(solidTexture(64, 64, Color(0.5f, 0.5f, 0.5f, 1)), {0, 0, 0}, 20.0f);
    DebugDraw::line({-1.5f, 0.05f, 0}, {1.5f, 0.05f, 0}, Color(1, 0, 0, 1));
    TypeRegistry::instance().add<CaptureOverlay>("CaptureOverlay");
    Scene::active().createObject("Overlay")->addComponent<CaptureOverlay>();
    frame();
    // Row 25 from the top is the middle of the box, which spans 10 to 40.
    EXPECT_TRUE(near(pixel(30, 240 - 25), {0, 255, 0, 255}))
        << "expected the box 10..60 from the left and 10..40 from the top, got " << str(pixel(30, 215));
    EXPECT_TRUE(near(pixelAtWorld({0.7f, 0.05f, 0}), {255, 0, 0, 255}))
        << "expected the debug line over the sprite, got " << str(pixelAtWorld({0.7f, 0.05f, 0}));
    EXPECT_GT(inkIn(250, 4, 66, 40, {0, 0, 0, 255}), 10) << "expected the label in the lower-right corner";
    EXPECT_TRUE(DebugDraw::lines().empty()) << "expected the lines dropped after the frame";
    // A second frame with no new line call shows that the line is really gone from the picture,
    // not just from the list.
    frame();
    EXPECT_FALSE(near(pixelAtWorld({0.7f, 0.05f, 0}), {255, 0, 0, 255})) << "expected the line gone the next frame";
}

}  // namespace engine::test
