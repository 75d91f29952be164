// The demo panel: paging through the build order wraps around at both ends, its buttons act on a
// click, "Halve" halves every destructible sprite, and the frame rate is measured once a second.
#include "SamplesFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/samples/Quarn_DemoGUI.h"

using namespace samplestest;
using engine::InputEventType;
using engine::Vec2;

namespace {

// Drives the demo panel with simulated pointer input and checks its paging, its buttons and its
// frame-rate label. A click is a press and a release spread over two frames. The click positions
// are button centres in a 1280 x 720 window, 55 pixels apart from "Reload" at y = 75 down to
// "Halve" at y = 240, so the tests rely on that window size. A new sprite needs one frame before
// its alpha size can be read.
class DemoGUITest : public SamplesFixture {
protected:
    /// Presses and releases the pointer at a window position over two frames.
    void Click(Vec2 at) {
        Pointer(InputEventType::PointerMove, at);
        // The press gets a frame of its own before the release, so code that reads input once per
        // frame sees the two one after the other.
        Pointer(InputEventType::PointerDown, at);
        frame();
        Pointer(InputEventType::PointerUp, at);
        frame();
    }
    /// A destructible sprite of a run-time width × height image, fully opaque.
    Quarn_DestructibleSprite* MakeSprite(int width, int height) {
        engine::Texture* t = engine::Texture::create(width, height);
        t->fill(engine::Color::white());
        engine::SceneObject* o = scene().createObject("Sprite");
        // The image is assigned before the destructible component is added, because that component
        // takes its alpha data from it.
        o->addComponent<engine::SpriteRenderer>()->sprite =
            engine::Ref<engine::Sprite>(engine::Sprite::create(t, {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)}));
        return o->addComponent<Quarn_DestructibleSprite>();
    }
};

}  // namespace

TEST_F(DemoGUITest, PagingWrapsAroundAtBothEnds) {
    const auto& order = Quarn_DemoGUI::BuildOrder();
    ASSERT_GE(order.size(), 2u) << "there are demo scenes to page through";
    EXPECT_EQ(Quarn_DemoGUI::PreviousScene(order.front()), order.back()) << "Prev on the first gives the last";
    EXPECT_EQ(Quarn_DemoGUI::NextScene(order.back()), order.front()) << "Next on the last gives the first";
    // Writing the bound as i + 1 < size keeps order[i + 1] in range; the pair from last to first
    // is covered by the wrap checks above.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        EXPECT_EQ(Quarn_DemoGUI::NextScene(order[i]), order[i + 1]) << "Next after " << order[i];
        EXPECT_EQ(Quarn_DemoGUI::PreviousScene(order[i + 1]), order[i]) << "Prev before " << order[i + 1];
    }
    EXPECT_EQ(Quarn_DemoGUI::NextScene("SomeOtherScene"), order.front()) << "from outside the order Next starts over";
    EXPECT_EQ(Quarn_DemoGUI::PreviousScene("SomeOtherScene"), order.back()) << "from outside the order Prev gives the last";
}

TEST_F(DemoGUITest, ThePrevButtonOnTheFirstSceneLoadsTheLast) {
    const auto& order = Quarn_DemoGUI::BuildOrder();
    ASSERT_TRUE(scene().loadNow(order.front())) << "the first demo scene loads";
    Click(Vec2(55.0f, 130.0f));  // "Prev"
    // One more frame after the click gives the requested scene change time to happen before the
    // name is read.
    frame();
    EXPECT_EQ(scene().name(), order.back()) << "Prev wrapped around to the last demo scene";

    Click(Vec2(55.0f, 185.0f));  // "Next"
    frame();
    EXPECT_EQ(scene().name(), order.front()) << "Next wrapped around to the first demo scene";

    Click(Vec2(55.0f, 75.0f));  // "Reload"
    frame();
    EXPECT_EQ(scene().name(), order.front()) << "Reload stays in the scene";
}

TEST_F(DemoGUITest, HalveHalvesEverySpriteAndDoublesItsSharpness) {
    Quarn_DestructibleSprite* a = MakeSprite(16, 8);
    Quarn_DestructibleSprite* b = MakeSprite(10, 10);
    auto* gui = scene().createObject("Demo")->addComponent<Quarn_DemoGUI>();
    frame();
    ASSERT_EQ(a->AlphaWidth(), 16) << "the sprite took its alpha from its image";

    Click(Vec2(55.0f, 240.0f));  // "Halve"
    EXPECT_EQ(a->AlphaWidth(), 8) << "halved width";
    EXPECT_EQ(a->AlphaHeight(), 4) << "halved height";
    EXPECT_EQ(b->AlphaWidth(), 5) << "every registered sprite is halved";
    EXPECT_FLOAT_EQ(a->Sharpness, 2.0f) << "sharpness doubled";
    // Calling Halve directly takes the same path without a click. An odd size rounds down, so b
    // goes 10, 5, 2 while its sharpness goes 1, 2, 4.
    gui->Halve();
    EXPECT_FLOAT_EQ(b->Sharpness, 4.0f) << "doubled again by a second halving";
    EXPECT_EQ(b->AlphaWidth(), 2) << "halved again";
}

TEST_F(DemoGUITest, TheFrameRateShowsFromTheFirstFramesAndThenOncePerSecond) {
    // Frame lengths that add up to exactly one second in binary floating point.
    auto* gui = scene().createObject("Demo")->addComponent<Quarn_DemoGUI>();
    EXPECT_EQ(gui->FpsText(), "FPS: 0") << "nothing to show before the first frame";
    frames(2, 0.125f);
    EXPECT_FLOAT_EQ(gui->Fps(), 8.0f) << "2 frames in 0.25 s read as 8 per second, not 0";
    EXPECT_EQ(gui->FpsText(), "FPS: 8") << "the label shows the early rate";
    // These two frames add 0.75 s to the earlier 0.25 s, which fills the first second exactly: 4
    // frames in 1 s.
    frames(2, 0.375f);
    EXPECT_FLOAT_EQ(gui->Fps(), 4.0f) << "4 frames in the first second";
    // Seven frames make 0.875 s, so the old rate stands; the eighth completes the second. Count
    // and time must both restart after each full second for this to read 8.
    frames(7, 0.125f);
    EXPECT_FLOAT_EQ(gui->Fps(), 4.0f) << "kept until the next second is full";
    frames(1, 0.125f);
    EXPECT_FLOAT_EQ(gui->Fps(), 8.0f) << "8 frames in the second second";
    EXPECT_EQ(gui->FpsText(), "FPS: 8") << "the label rounds the measured rate";
}
