// An opened display has done the driver's one-time work before the first frame, without drawing
// or counting anything a frame would see.
#include "RenderFixture.h"
#include "engine/render/Renderer.h"

namespace engine::test {

// No frame is run here, so the sizes, counts and pixels read below are those left by opening the
// display.
TEST_F(RenderFixture, AnOpenedDisplayHasItsFrameTargetAndCountsNothing) {
    RenderDevice& device = Display::device();
    EXPECT_EQ(device.frameWidth(), Display::drawableWidth()) << "expected the frame target made at opening";
    EXPECT_EQ(device.frameHeight(), Display::drawableHeight()) << "expected the frame target made at opening";
    EXPECT_EQ(device.stats().drawCalls, 0) << "expected the preparing draws to be left out of the counts";
    EXPECT_EQ(device.stats().texturesCreated, 0) << "expected the preparing textures to be left out of the counts";
    // Counting the wrong pixels gives a single failure with their number instead of one message
    // per pixel.
    int notBlack = 0;
    for (const Pixel32& p : device.readPixels(0, 0, device.frameWidth(), device.frameHeight()))
        notBlack += near(p, {0, 0, 0, 255}, 1) ? 0 : 1;
    EXPECT_EQ(notBlack, 0) << "expected the preparing draws to leave the cleared target black";
}

}  // namespace engine::test

namespace engine::test {

TEST_F(RenderFixture, SceneTexturesUploadedAfterLoadingAreNotUploadedAgainByTheFirstFrame) {
    makeCamera(1.2f);
    makeSprite(solidTexture(32, 12, Color(1, 0, 0, 1)), {0, 0.6f, 0}, 10.0f);
    makeSprite(solidTexture(32, 12, Color(0, 1, 0, 1)), {0, -0.6f, 0}, 10.0f);
    DeviceStats& stats = Display::device().stats();
    // The reference is to the device's own counters, so this assignment zeroes them in place and
    // whatever was counted while building the scene drops out.
    stats = {};
    Renderer::uploadSceneTextures();
    EXPECT_EQ(stats.texturesCreated, 2) << "expected both sprites' pictures sent to the device";
    // A copy is needed because stats is live: comparing the counter with itself after the frame
    // would pass whatever the frame uploaded.
    const long long uploads = stats.uploadCalls;
    EXPECT_EQ(uploads, 2) << "expected one upload per picture";
    frame();
    EXPECT_EQ(stats.uploadCalls, uploads) << "expected the first frame to upload nothing more";
    // At 100 pixels per unit, row 170 is 50 above the centre row 120, so world y 0.5. The red
    // sprite is 12 / 10 = 1.2 units high around 0.6 and covers y 0 to 1.2 there.
    EXPECT_TRUE(near(pixel(160, 170), {255, 0, 0, 255})) << "expected the uploaded red picture drawn, got "
                                                         << str(pixel(160, 170));
}

}  // namespace engine::test
