// Draw order: sorting order first, then depth (farther, larger z, first), then creation order.
#include "RenderFixture.h"
#include "engine/render/Renderer.h"

namespace engine::test {

namespace {
class RenderOrderTest : public RenderFixture {};

// One sprite of a case; its place in the vector is its creation order, which decides between
// layers equal in both order and z.
struct Layer {
    int order;
    float z;
    Color color;
};
}  // namespace

TEST_F(RenderOrderTest, TopmostSpriteFollowsSortingOrderThenDepthThenCreation) {
    const Color red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);
    struct Case {
        const char* what;
        // The last case shows why all three keys are needed: orders -3, 4 and 0 come with z -9, 9
        // and 0, so the green layer wins although it is the farthest.
        std::vector<Layer> layers;  // created in this order, all over the same spot
        Pixel32 top;
    };
    const Case cases[] = {
        {"higher sorting order wins over depth", {{1, 5, red}, {0, -5, green}}, {255, 0, 0, 255}},
        {"same order: nearer (smaller z) is drawn later", {{0, -1, blue}, {0, 3, green}}, {0, 0, 255, 255}},
        {"same order and z: created later is on top", {{2, 0, red}, {2, 0, green}, {2, 0, blue}}, {0, 0, 255, 255}},
        {"order beats everything", {{-3, -9, blue}, {4, 9, green}, {0, 0, red}}, {0, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        // Sprites of the previous case would cover the same pixel, so each case starts from an
        // empty scene, which then needs its own camera.
        Scene::resetAll();
        makeCamera(1.2f);
        for (const Layer& l : c.layers) makeSprite(solidTexture(16, 16, l.color), {0, 0, l.z}, 16.0f)->sortingOrder = l.order;
        frame();
        const Pixel32 p = pixel(160, 120);
        EXPECT_TRUE(near(p, c.top)) << c.what << ": expected " << str(c.top) << " on top, got " << str(p);
    }
}

TEST_F(RenderOrderTest, HalfTransparentSpritesBlendInDrawOrder) {
    makeCamera(1.2f);
    makeSprite(solidTexture(16, 16, Color(1, 0, 0, 1)), {0, 0, 0}, 16.0f)->sortingOrder = 0;
    SpriteRenderer* over = makeSprite(solidTexture(16, 16, Color(0, 0, 1, 1)), {0, 0, 0}, 16.0f);
    over->sortingOrder = 1;
    // Only the upper sprite is half transparent: red keeps 255 * 0.5, about 128, and blue adds as
    // much. Drawn the other way round, the opaque red would leave no blue.
    over->color = Color(1, 1, 1, 0.5f);
    frame();
    const Pixel32 p = pixel(160, 120);
    EXPECT_NEAR(p.r, 128, 3) << "expected half the red below to show through, got " << str(p);
    EXPECT_NEAR(p.b, 128, 3) << "expected half of the blue on top, got " << str(p);
}

}  // namespace engine::test
