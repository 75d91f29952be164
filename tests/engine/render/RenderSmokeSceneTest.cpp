// The visible smoke scene: loads, draws 30 frames and saves a picture that shows every kind of
// drawable and interface element.
#include <SDL_image.h>

#include "RenderFixture.h"
#include "engine/ui/UiRect.h"

namespace engine::test {

namespace {
class RenderSmokeSceneTest : public RenderFixture {};
}  // namespace

TEST_F(RenderSmokeSceneTest, SceneDrawsAndSavesAPicture) {
    // The world and interface positions sampled below depend on the size of the display, so it is
    // set before the scene loads.
    Display::resize(1280, 720);
    ASSERT_TRUE(Scene::active().loadNow("RenderSmoke")) << "expected the smoke scene to load";
    for (int i = 0; i < 30; ++i) frame();
    const std::string path = std::string(VANTOR_BUILD_DIR) + "/render_smoke.png";
    ASSERT_TRUE(Display::captureTo(path)) << "expected the capture to be written to " << path;
    // Reading the file back with SDL_image proves that it is a complete picture, not merely that a
    // file was written. The caller owns the surface and has to free it.
    SDL_Surface* img = IMG_Load(path.c_str());
    ASSERT_NE(img, nullptr) << "expected the saved PNG to load back";
    EXPECT_EQ(img->w, Display::drawableWidth()) << "expected the picture to be the drawable's width";
    EXPECT_EQ(img->h, Display::drawableHeight()) << "expected the picture to be the drawable's height";
    SDL_FreeSurface(img);

    const Pixel32 sky{143, 211, 244, 255};
    EXPECT_TRUE(near(pixelAtWorld({2.51f, 0.31f, 0}), sky, 6))
        << "expected the sky through the masked rock's large hole, got " << str(pixelAtWorld({2.51f, 0.31f, 0}));
    // Rock texels vary, so the check is only that this point differs from the sky; it would fail
    // if the mask hid the whole rock.
    EXPECT_FALSE(near(pixelAtWorld({3.27f, 1.27f, 0}), sky, 6)) << "expected the rock where its mask is solid";
}

TEST_F(RenderSmokeSceneTest, ButtonTogglesThePanel) {
    Display::resize(1280, 720);
    ASSERT_TRUE(Scene::active().loadNow("RenderSmoke")) << "expected the smoke scene to load";
    SceneObject* panel = Scene::active().find("Canvas/Panel");
    SceneObject* button = Scene::active().find("Canvas/Button");
    ASSERT_TRUE(panel && button) << "expected the panel and the button in the scene";
    frame();
    const RectF r = button->getComponent<UiRect>()->screenRect();
    // The rectangle is in frame pixels while input events carry window positions, so the centre is
    // converted before it is used as a pointer position.
    const Vec2 at = Input::toWindowPosition(r.center());
    // Press and release are given to separate frames, so the interface sees the button held for
    // one frame before it is let go.
    Input::apply({InputEventType::PointerDown, at});
    frame();
    Input::apply({InputEventType::PointerUp, at});
    frame();
    EXPECT_FALSE(panel->activeSelf()) << "expected a click on the button to hide the panel";
    // The rectangle can still be asked of the hidden panel, and its centre is where the panel's
    // own colour would show if it were still drawn.
    const RectF p = panel->getComponent<UiRect>()->screenRect();
    EXPECT_TRUE(near(pixel(static_cast<int>(p.center().x), static_cast<int>(p.center().y)), {143, 211, 244, 255}, 6))
        << "expected the sky where the hidden panel was";
    // Repeating the same click at the same place shows that the button toggles the panel rather
    // than only hiding it.
    Input::apply({InputEventType::PointerDown, at});
    frame();
    Input::apply({InputEventType::PointerUp, at});
    frame();
    EXPECT_TRUE(panel->activeSelf()) << "expected a second click to show the panel again";
}

}  // namespace engine::test
