// The primary pointer as game code sees it in its frame ticks: edges on the right frames, held in
// between, positions in both conventions, mouse and touch unified, scripted input on the same path.
#include <vector>

#include "InputMediaSupport.h"
#include "engine/input/InputScript.h"
#include "engine/input/ScriptedInput.h"

namespace {

using namespace engine;

// What one frame tick read from Input. The frame number is kept as well, so a skipped or doubled
// tick shows up as a wrong number and not only as wrong flags.
struct Seen {
    long long frame;
    bool down, held, up;
    Vec2 position;
};

/// Writes down what the pointer reads in each frame tick.
class PointerProbe : public Component {
public:
    std::vector<Seen> seen;

protected:
    // Runs inside FrameLoop::runFrame, so it sees input at the moment game code does. Reading
    // after frame() returns would not show that the edges are visible during the tick itself.
    void OnTick() override {
        seen.push_back({Time::frameCount(), Input::pointerDown(), Input::pointerHeld(), Input::pointerUp(),
                        Input::pointerPosition()});
    }
};

class InputPointerTest : public mediatest::MediaFixture {
protected:
    // Creates the component on the first call and returns the same one afterwards. Tests call it
    // before the frames they want observed, since a tick is recorded only once the component
    // exists. The scene owns it; probe_ is just a pointer to it.
    PointerProbe* probe() {
        if (!probe_) probe_ = Scene::active().createObject("Probe")->addComponent<PointerProbe>();
        return probe_;
    }
    PointerProbe* probe_ = nullptr;
};

TEST_F(InputPointerTest, ScriptedDragReachesFrameTicksOnTheRightFrames) {
    auto script = InputScript::parse(R"({"events": [
        {"frame": 2, "type": "pointerDown", "x": 100, "y": 200},
        {"frame": 3, "type": "pointerMove", "x": 150, "y": 200},
        {"frame": 4, "type": "pointerMove", "x": 200, "y": 220},
        {"frame": 5, "type": "pointerUp", "x": 210, "y": 220}]})");
    ASSERT_TRUE(script) << "the script should parse";
    ScriptedInput::play(*script);
    probe();
    // One frame more than the script has events for, so that the last one shows the released flag
    // cleared again.
    for (int i = 0; i < 6; ++i) frame();

    const float h = static_cast<float>(Input::screenHeight());
    // The expected y is written with y down, as in the script; the check below flips it with the
    // screen height.
    struct Want {
        bool down, held, up;
        float x, yDown;
    };
    // Frame 1 has no input; the position of frames 2-6 is the last one taken.
    const Want want[] = {{false, false, false, 0, 0},     {true, true, false, 100, 200},
                         {false, true, false, 150, 200}, {false, true, false, 200, 220},
                         {false, false, true, 210, 220}, {false, false, false, 210, 220}};
    ASSERT_EQ(probe()->seen.size(), 6u) << "one observation per frame";
    for (size_t i = 0; i < 6; ++i) {
        const Seen& s = probe()->seen[i];
        const Want& w = want[i];
        EXPECT_EQ(s.frame, static_cast<long long>(i + 1)) << "frames are numbered from 1";
        EXPECT_EQ(s.down, w.down) << "went-down flag in frame " << s.frame;
        EXPECT_EQ(s.held, w.held) << "held flag in frame " << s.frame;
        EXPECT_EQ(s.up, w.up) << "released flag in frame " << s.frame;
        // No position has been taken before frame 2, so the zeros in the first row are
        // placeholders and are not checked.
        if (i == 0) continue;
        EXPECT_FLOAT_EQ(s.position.x, w.x) << "x in frame " << s.frame;
        EXPECT_FLOAT_EQ(s.position.y, h - w.yDown) << "y is measured up from the bottom in frame " << s.frame;
    }
    EXPECT_TRUE(ScriptedInput::finished()) << "every scripted event was delivered";
    EXPECT_EQ(Input::pointerWindowPosition(), Vec2(210, 220)) << "the window position keeps y down";
}

TEST_F(InputPointerTest, PressAndReleaseBetweenTwoFramesShowAsTwoFrames) {
    probe();
    frame();
    // Press, move and release all arrive before one frame. Taken together they would end as not
    // held and the click would be lost, so the release must wait for the following frame.
    Input::handleEvent(mouseButton(true, 10, 20));
    Input::handleEvent(mouseMotion(30, 40));
    Input::handleEvent(mouseButton(false, 30, 40));
    frame();
    frame();
    frame();
    // Index 0 is the idle frame run before the events, so s[1] is the press frame and s[2] the
    // release frame.
    const auto& s = probe()->seen;
    ASSERT_EQ(s.size(), 4u) << "one observation per frame";
    EXPECT_TRUE(s[1].down && s[1].held && !s[1].up) << "the press gets a frame of its own";
    // The press was at (10, 20), but the move that followed it is taken in the same frame, so the
    // tick sees the press at (30, 40).
    EXPECT_EQ(s[1].position, Input::fromWindowPosition(Vec2(30, 40)))
        << "moves up to the release are taken in the press frame";
    EXPECT_TRUE(!s[2].down && !s[2].held && s[2].up) << "the release comes in the next frame";
    EXPECT_EQ(s[2].position, Input::fromWindowPosition(Vec2(30, 40))) << "released where the pointer was";
    EXPECT_TRUE(!s[3].down && !s[3].held && !s[3].up) << "nothing afterwards";
}

TEST_F(InputPointerTest, MouseButtonsAndPointerKeys) {
    frame();
    Input::handleEvent(mouseButton(true, 5, 5, SDL_BUTTON_RIGHT));
    frame();
    EXPECT_FALSE(Input::pointerHeld()) << "the right button is not the primary pointer";
    EXPECT_TRUE(Input::keyDown("Mouse1") && Input::key(kKeyMouseRight)) << "the right button reads as a key";
    Input::handleEvent(mouseButton(true, 5, 5));
    // If presses were counted, the single release below would leave the pointer held.
    Input::handleEvent(mouseButton(true, 5, 5));  // a doubled press is one press
    frame();
    EXPECT_TRUE(Input::keyDown("mouse 0") && Input::key(kKeyPointer)) << "the primary pointer reads as key Mouse0";
    Input::handleEvent(mouseButton(false, 5, 5));
    frame();
    EXPECT_TRUE(Input::keyUp(kKeyPointer) && !Input::pointerHeld()) << "one release ends the doubled press";
    EXPECT_TRUE(Input::key("Mouse1")) << "the right button is still held";
}

TEST_F(InputPointerTest, TouchIsThePointerAndMouseEventsMadeFromItAreIgnored) {
    // A fixed size makes the touch fractions easy to work out: (0.5, 0.25) is (400, 150) with y
    // down, and 600 - 150 = 450 with y up.
    Input::setScreenSize(800, 600);
    probe();
    frame();
    Input::handleEvent(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    SDL_Event fromTouch = mouseButton(true, 1, 1);
    // SDL can send a mouse event alongside a touch and marks it with this id. Taken as a real
    // press, it would move the pointer to (1, 1).
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    Input::handleEvent(fromTouch);
    Input::handleEvent(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger is not the pointer
    frame();
    EXPECT_TRUE(Input::pointerDown() && Input::pointerIsTouch()) << "the first finger presses the pointer";
    EXPECT_EQ(Input::pointerPosition(), Vec2(400, 450)) << "touch positions scale to the screen, y up";
    Input::handleEvent(finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f));
    Input::handleEvent(finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
    // The finger at (0.25, 0.5) is at (200, 300) in the window. A position of (700, 10) below
    // would mean the mouse had taken over, and (80, 60) that the second finger had.
    Input::handleEvent(mouseButton(true, 700, 10));  // a mouse press while the finger owns the pointer
    frame();
    EXPECT_EQ(Input::pointerWindowPosition(), Vec2(200, 300)) << "only the first finger moves the pointer";
    EXPECT_TRUE(Input::pointerHeld() && !Input::pointerDown()) << "still the same press";
    // The release is matched by finger id: finger 8 never owned the pointer, so only finger 7 can
    // end the press.
    Input::handleEvent(finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
    frame();
    EXPECT_TRUE(Input::pointerHeld()) << "lifting the second finger does not release";
    Input::handleEvent(finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
    frame();
    EXPECT_TRUE(Input::pointerUp()) << "lifting the first finger releases";
}

TEST_F(InputPointerTest, LosingFocusReleasesWhatIsHeld) {
    frame();
    Input::handleEvent(mouseButton(true, 1, 2));
    Input::handleEvent(keyEvent(true, SDLK_RIGHT));
    frame();
    ASSERT_TRUE(Input::pointerHeld() && Input::key(SDLK_RIGHT)) << "pressed before losing focus";
    // No button or key release is sent. The focus event alone must produce the up edges, since
    // releases made while another window has the focus may not reach this one.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Input::handleEvent(focus);
    frame();
    EXPECT_TRUE(Input::pointerUp() && !Input::pointerHeld()) << "the pointer is released";
    EXPECT_TRUE(Input::keyUp(SDLK_RIGHT) && Input::axisRaw("Horizontal") == 0.0f) << "the key is released";
}

TEST_F(InputPointerTest, ResizeChangesTheFlipAndScriptsIgnoreDevices) {
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 640;
    resize.window.data2 = 480;
    Input::handleEvent(resize);
    // Read without running a frame: the size applies as soon as the event is handled. The flip is
    // then 480 - 400 = 80.
    EXPECT_EQ(Input::screenWidth(), 640) << "the window size follows resize events";
    EXPECT_EQ(Input::toWindowPosition(Vec2(3, 400)), Vec2(3, 80)) << "the flip uses the new height";

    // A script with no events still counts as playing, so the press and the key sent next must be
    // dropped.
    ScriptedInput::play(InputScript{});
    Input::handleEvent(mouseButton(true, 1, 1));
    Input::handleEvent(keyEvent(true, SDLK_SPACE));
    frame();
    EXPECT_FALSE(Input::pointerHeld() || Input::key(SDLK_SPACE)) << "device input is ignored while a script plays";
}

}  // namespace
