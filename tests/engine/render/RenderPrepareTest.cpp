// An opened display has done the driver's one-time work before the first frame, without drawing
// or counting anything a frame would see.
#include "RenderFixture.h"

namespace engine::test {

TEST_F(RenderFixture, AnOpenedDisplayHasItsFrameTargetAndCountsNothing) {
    RenderDevice& device = Display::device();
    EXPECT_EQ(device.frameWidth(), Display::drawableWidth()) << "expected the frame target made at opening";
    EXPECT_EQ(device.frameHeight(), Display::drawableHeight()) << "expected the frame target made at opening";
    EXPECT_EQ(device.stats().drawCalls, 0) << "expected the preparing draws to be left out of the counts";
    EXPECT_EQ(device.stats().texturesCreated, 0) << "expected the preparing textures to be left out of the counts";
    int notBlack = 0;
    for (const Pixel32& p : device.readPixels(0, 0, device.frameWidth(), device.frameHeight()))
        notBlack += near(p, {0, 0, 0, 255}, 1) ? 0 : 1;
    EXPECT_EQ(notBlack, 0) << "expected the preparing draws to leave the cleared target black";
}

}  // namespace engine::test
