// Screen-to-world conversion matches what is drawn, and converts back, for several camera sizes,
// camera positions and window sizes.
#include "RenderFixture.h"

namespace engine::test {

namespace {
// Checks the camera's mapping between world and screen against the pixels really drawn. For each
// window and camera, small squares are drawn at known world points, and each point is converted to
// the screen, back again, and looked up in the frame. A second test pins down what the screen z
// means and where a view ray starts.
class RenderCameraTest : public RenderFixture {};
}  // namespace

TEST_F(RenderCameraTest, WorldPointsLandWhereWorldToScreenSaysAndConvertBack) {
    struct Case {
        int windowW, windowH;
        float halfHeight;
        Vec2 cameraAt;
    };
    const Case cases[] = {
        {320, 240, 1.2f, {0, 0}}, {320, 240, 5.0f, {3, -2}}, {640, 360, 2.5f, {-1.5f, 0.5f}},
        {200, 400, 4.0f, {0, 10}}, {480, 160, 0.75f, {100, 50}},
    };
    const Vec2 offsets[] = {{0, 0}, {0.3f, 0.2f}, {-0.45f, 0.35f}, {0.4f, -0.4f}};
    for (const Case& c : cases) {
        // Drops the last case's camera and squares, so that pixelAtWorld, which asks for the main
        // camera, maps through the new one.
        Scene::resetAll();
        Display::resize(c.windowW, c.windowH);
        Camera* cam = makeCamera(c.halfHeight, c.cameraAt);
        // A square is a twentieth of the view's height whatever the zoom. At half height 5, unit
        // is 0.5 and the 4-texel texture is drawn at 8 texels per unit, so it is 0.5 units wide,
        // or 12 pixels in a 240-pixel window.
        const float unit = c.halfHeight * 0.1f;
        std::vector<Vec3> points;
        for (Vec2 o : offsets) {
            // The offsets reach at most 0.45 x 1.6 = 0.72 of the way from the centre to an edge,
            // so the squares stay in view.
            const Vec3 p{c.cameraAt.x + o.x * cam->halfWidth() * 1.6f, c.cameraAt.y + o.y * c.halfHeight * 1.6f, 0};
            // A small red square exactly at the point.
            SpriteRenderer* s = makeSprite(solidTexture(4, 4, Color(1, 0, 0, 1)), p, 4.0f / unit);
            s->sortingOrder = 1;
            points.push_back(p);
        }
        frame();
        const std::string where = std::to_string(c.windowW) + "x" + std::to_string(c.windowH) + " half height " +
                                  std::to_string(c.halfHeight);
        for (const Vec3& p : points) {
            const Vec3 screen = cam->worldToScreen(p);
            const Vec3 back = cam->screenToWorld(screen);
            // The tolerance grows with the half height, as a pixel then covers more world units.
            EXPECT_NEAR(back.x, p.x, 1e-3f * c.halfHeight) << where << ": expected x to survive the round trip";
            EXPECT_NEAR(back.y, p.y, 1e-3f * c.halfHeight) << where << ": expected y to survive the round trip";
            EXPECT_TRUE(near(pixelAtWorld(p), {255, 0, 0, 255}))
                << where << ": expected the square drawn at (" << p.x << ", " << p.y << ") under screen point ("
                << screen.x << ", " << screen.y << "), got " << str(pixelAtWorld(p));
        }
        // Screen (0, 0) is the lower-left corner. With the camera at (3, -2), half height 5 and a
        // 320 x 240 window, the half width is 6.67 and the corner is (-3.67, -7).
        const Vec3 corner = cam->screenToWorld({0, 0, 0});
        EXPECT_NEAR(corner.x, c.cameraAt.x - cam->halfWidth(), 1e-3f) << where << ": expected the left edge";
        EXPECT_NEAR(corner.y, c.cameraAt.y - c.halfHeight, 1e-3f) << where << ": expected the bottom edge";
    }
}

TEST_F(RenderCameraTest, ScreenDepthIsDistanceAlongTheView) {
    Camera* cam = makeCamera(2.0f, {1, 2});
    // (160, 120) is the middle of the 320 x 240 window, so only the depth moves the point away
    // from the camera.
    const Vec3 w = cam->screenToWorld({160, 120, 10});
    EXPECT_NEAR(w.z, 0.0f, 1e-4f) << "expected depth 10 in front of a camera at z -10 to reach z 0";
    EXPECT_NEAR(cam->worldToScreen({1, 2, 5}).z, 15.0f, 1e-4f) << "expected z 5 to lie 15 in front of the camera";
    const CameraRay ray = cam->screenPointToRay({0, 240, 0});
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-5f) << "expected the view ray to point along +z";
    EXPECT_NEAR(ray.origin.y, 4.0f, 1e-4f) << "expected the top edge of the view at y = 2 + 2";
}

}  // namespace engine::test
