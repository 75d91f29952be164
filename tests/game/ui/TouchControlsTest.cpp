// On-screen movement buttons hide while keys or a controller are in use and come back at a touch.
#include <gtest/gtest.h>

#include "engine/audio/MediaTypes.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "game/GameTypes.h"
#include "game/ui/TouchControls.h"

namespace {

// Feeds single input events to a TouchControls component and checks whether the two buttons it
// names are active. Each send applies one event and runs one frame, so an assertion after it sees
// the result. The scene, the frame loop and the input are shared engine state, so reset runs both
// before and after each test.
class TouchControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameTypes();
        reset();
        engine::installMediaFrameHook();  // input reaches the frame loop
        hud_ = engine::Scene::active().createObject("HUD");
        left_ = engine::Scene::active().createObject("WalkLeft", hud_);
        jump_ = engine::Scene::active().createObject("JumpLeft", hud_);
        // The component sits on the parent, not on a button, so hiding the buttons leaves its own
        // object active.
        controls_ = hud_->addComponent<TouchControls>();
        controls_->Buttons = {"WalkLeft", "JumpLeft"};
        frame();
    }
    void TearDown() override { reset(); }
    static void reset() {
        engine::Scene::resetAll();
        engine::FrameLoop::reset();
        engine::Input::reset();
    }
    static void frame() { engine::FrameLoop::runFrame(1.0f / 60.0f); }
    static void send(engine::InputEventType type, const char* name = "", float value = 0.0f) {
        engine::InputEvent e;
        e.type = type;
        e.name = name;
        e.value = value;
        if (type == engine::InputEventType::KeyDown || type == engine::InputEventType::KeyUp)
            e.key = engine::Input::keyFromName(name);
        e.position = {100.0f, 100.0f};
        engine::Input::apply(e);
        frame();
    }
    // Not the opposite of hidden: with one button active and the other not, both return false, so
    // a half-finished change fails either check.
    bool shown() const { return left_->activeSelf() && jump_->activeSelf(); }
    bool hidden() const { return !left_->activeSelf() && !jump_->activeSelf(); }

    engine::SceneObject* hud_ = nullptr;
    engine::SceneObject* left_ = nullptr;
    engine::SceneObject* jump_ = nullptr;
    TouchControls* controls_ = nullptr;
};

TEST_F(TouchControlsTest, KeysHideTheButtonsAndATouchBringsThemBack) {
    EXPECT_TRUE(shown()) << "expected the buttons shown at first";
    send(engine::InputEventType::KeyDown, "Left");
    EXPECT_TRUE(hidden()) << "expected a key to hide the buttons";
    send(engine::InputEventType::KeyUp, "Left");
    // A further frame with no input shows that hiding does not depend on the key being held.
    frame();
    EXPECT_TRUE(hidden()) << "expected them to stay hidden after the key is let go";
    send(engine::InputEventType::PointerDown);
    EXPECT_TRUE(shown()) << "expected a touch to bring them back";
    send(engine::InputEventType::PointerUp);
    EXPECT_TRUE(shown()) << "expected them to stay after the touch ends";
}

TEST_F(TouchControlsTest, AControllerHidesThemButASlightStickDoesNot) {
    send(engine::InputEventType::PadAxis, "leftx", 0.2f);
    EXPECT_TRUE(shown()) << "expected a stick resting near the centre to change nothing";
    send(engine::InputEventType::PadDown, "a");
    EXPECT_TRUE(hidden()) << "expected a controller button to hide the buttons";
}

TEST_F(TouchControlsTest, AMissingButtonIsLoggedOnceAndTheOthersStillHide) {
    // The missing name stands between two real ones, so giving up at it would leave JumpLeft on
    // the screen.
    controls_->Buttons = {"WalkLeft", "NoSuchButton", "JumpLeft"};
    engine::Log::Capture log;
    // Hiding, showing and hiding again gives the missing name three chances to be logged, yet one
    // line is allowed.
    send(engine::InputEventType::KeyDown, "A");
    send(engine::InputEventType::PointerDown);
    send(engine::InputEventType::KeyDown, "D");
    int lines = 0;
    for (const auto& l : log.lines()) lines += l.text.find("NoSuchButton") != std::string::npos;
    EXPECT_EQ(lines, 1) << "expected the missing button logged once";
    EXPECT_TRUE(hidden()) << "expected the buttons that exist hidden";
}

}  // namespace
