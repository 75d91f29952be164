// Named axes from keys, controllers and on-screen buttons; key look-up by name.
#include <cmath>
#include <vector>

#include "InputMediaSupport.h"

namespace {

using namespace engine;

// Adds nothing to MediaFixture but a suite name. The tests hand events to Input::handleEvent and
// then run a frame, since key and controller events are read back here only after the frame that
// takes them.
class InputAxisTest : public mediatest::MediaFixture {};

// One row of the key table: what changes before a frame and what the axis must read after it. Keys
// stay down from row to row until a row releases them, so each row depends on those before it and
// the rows cannot be reordered.
struct KeyStep {
    int press;      // key pressed before this frame (0: none)
    int release;    // key released before this frame (0: none)
    float raw;      // "Horizontal" raw value in the frame
    float smoothed; // "Horizontal" smoothed value in the frame (sensitivity = gravity = 3, 0.1 s frames)
};

TEST_F(InputAxisTest, KeysGiveRawValuesAndSmoothedValuesFollowThem) {
    // At 3 per second a 0.1 s frame moves the value by 0.3: it reads 0.3, 0.6, 0.9, then stops at
    // 1.0 instead of 1.2. Releasing the key pulls it back to 0.7 and 0.4. Pressing A at 0.4 drops
    // it to 0 before moving, giving -0.3 and not 0.1.
    const std::vector<KeyStep> steps = {
        {SDLK_RIGHT, 0, 1, 0.3f},  {0, 0, 1, 0.6f},          {0, 0, 1, 0.9f},
        {0, 0, 1, 1.0f},           {0, SDLK_RIGHT, 0, 0.7f}, {0, 0, 0, 0.4f},
        {SDLK_a, 0, -1, -0.3f},    // reversing snaps to 0 first
        {SDLK_d, 0, 0, -0.0f},     // both directions held cancel; gravity pulls back
        {0, SDLK_a, 1, 0.3f},      {0, SDLK_d, 0, 0.0f},
    };
    // An idle frame first. No key is held, so the smoothed value still starts from 0 at step 0.
    frame(0.1f);
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].press) Input::handleEvent(keyEvent(true, steps[i].press));
        if (steps[i].release) Input::handleEvent(keyEvent(false, steps[i].release));
        frame(0.1f);
        // The raw value is exactly -1, 0 or 1 for keys and is compared exactly. The smoothed one
        // is a sum of float steps and needs a tolerance.
        EXPECT_EQ(Input::axisRaw("Horizontal"), steps[i].raw) << "raw value at step " << i;
        EXPECT_NEAR(Input::axis("Horizontal"), steps[i].smoothed, 1e-5) << "smoothed value at step " << i;
    }
}

TEST_F(InputAxisTest, VerticalAndJumpKeysAndRepeatsAreNotPresses) {
    frame(0.1f);
    Input::handleEvent(keyEvent(true, SDLK_s));
    Input::handleEvent(keyEvent(true, SDLK_SPACE));
    frame(0.1f);
    EXPECT_EQ(Input::axisRaw("Vertical"), -1.0f) << "S is down on the vertical axis";
    EXPECT_EQ(Input::axisRaw("Jump"), 1.0f) << "space is the jump axis";
    EXPECT_TRUE(Input::keyDown(SDLK_SPACE)) << "space went down this frame";
    // The last argument sets SDL's repeat flag, as when a key is held long enough to repeat. The
    // key is already down, so the frame must show it held without a new down edge.
    Input::handleEvent(keyEvent(true, SDLK_SPACE, true));
    frame(0.1f);
    EXPECT_FALSE(Input::keyDown(SDLK_SPACE)) << "a key repeat is not a new press";
    EXPECT_TRUE(Input::key("space")) << "names are looked up in any case";
    Input::handleEvent(keyEvent(false, SDLK_SPACE));
    frame(0.1f);
    EXPECT_TRUE(Input::keyUp("Space") && !Input::key(SDLK_SPACE)) << "released this frame";
    // Two frames with space held brought the value to 0.6, and the release frame takes 0.3 off
    // again.
    EXPECT_NEAR(Input::axis("Jump"), 0.3f, 1e-5) << "jump fell back from 0.6 by gravity";
}

TEST_F(InputAxisTest, KeyNamesRoundTrip) {
    struct Case {
        const char* name;
        KeyCode code;
    };
    // Covers printable keys, named keys, the two mouse buttons that have key codes, and names that
    // must give code 0. "mouse 1" also shows that case and a space inside the name do not matter.
    const Case cases[] = {{"Space", SDLK_SPACE}, {"Left", SDLK_LEFT}, {"a", SDLK_a},
                          {"Return", SDLK_RETURN}, {"Mouse0", kKeyPointer}, {"mouse 1", kKeyMouseRight},
                          {"no such key", 0},     {"", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Input::keyFromName(c.name), c.code) << "code of '" << c.name << "'";
        if (c.code != 0) {
            // The round trip compares codes, not spellings, because several spellings give one
            // code: "mouse 1" gives kKeyMouseRight, whose own name may be written differently but
            // must lead back to it. Code 0 stands for no key and is left out.
            EXPECT_EQ(Input::keyFromName(Input::keyName(c.code)), c.code) << "the name of '" << c.name << "' reads back";
        }
    }
    EXPECT_FALSE(Input::key("no such key")) << "an unknown key is never held";
}

TEST_F(InputAxisTest, VirtualAxisFromOnScreenButtons) {
    frame(0.1f);
    Input::setVirtualAxis("Horizontal", -1.0f);
    // Read before any frame has run: a virtual value shows in the raw reading at once, while the
    // smoothed reading is only moved by a frame.
    EXPECT_EQ(Input::axisRaw("Horizontal"), -1.0f) << "the raw value follows the button at once";
    EXPECT_EQ(Input::axis("Horizontal"), 0.0f) << "smoothing moves only at the next frame";
    frame(0.1f);
    EXPECT_NEAR(Input::axis("Horizontal"), -0.3f, 1e-5) << "smoothed like a key";
    Input::handleEvent(keyEvent(true, SDLK_RIGHT));
    frame(0.1f);
    // The virtual -1 is still set while the key gives +1. The two do not cancel as opposite keys
    // do; at equal strength the key is taken.
    EXPECT_EQ(Input::axisRaw("Horizontal"), 1.0f) << "a held key wins over a virtual value of the same strength";
    Input::handleEvent(keyEvent(false, SDLK_RIGHT));
    frame(0.1f);
    EXPECT_EQ(Input::axisRaw("Horizontal"), -1.0f) << "the virtual value is held until released";
    Input::setVirtualAxis("Horizontal", 0.0f);
    frame(0.1f);
    EXPECT_EQ(Input::axisRaw("Horizontal"), 0.0f) << "0 releases the virtual value";
    Input::setVirtualAxis("Jump", -1.0f);
    // Again read with no frame between, so the 0 comes from the axis refusing negative values and
    // not from a frame still to come.
    EXPECT_EQ(Input::axisRaw("Jump"), 0.0f) << "the jump axis has no negative side";
}

TEST_F(InputAxisTest, ControllersFeedTheAxesUntilUnplugged) {
    frame(0.1f);
    // 5 is the controller id that later events must repeat. 16384 is about half of the 16-bit
    // stick range, so 0.5 is expected within 1e-3; full up, -32768, must give exactly 1.
    Input::handleEvent(padAxis(5, SDL_CONTROLLER_AXIS_LEFTX, 16384));
    Input::handleEvent(padAxis(5, SDL_CONTROLLER_AXIS_LEFTY, -32768));
    Input::handleEvent(padButton(5, SDL_CONTROLLER_BUTTON_A, true));
    frame(0.1f);
    EXPECT_NEAR(Input::axisRaw("Horizontal"), 0.5f, 1e-3) << "the stick's value past the dead zone";
    EXPECT_NEAR(Input::axis("Horizontal"), 0.5f, 1e-3) << "stick values are not smoothed";
    EXPECT_EQ(Input::axisRaw("Vertical"), 1.0f) << "stick up (negative in SDL) is up";
    EXPECT_EQ(Input::axisRaw("Jump"), 1.0f) << "button A jumps";

    // 5000 is about 0.15 of the range and falls inside the dead zone, so pad 5 adds nothing and
    // only the d-pad of pad 6 decides the axis.
    Input::handleEvent(padAxis(5, SDL_CONTROLLER_AXIS_LEFTX, 5000));
    Input::handleEvent(padButton(6, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
    frame(0.1f);
    EXPECT_EQ(Input::axisRaw("Horizontal"), -1.0f) << "a second pad's d-pad counts; the first stick is in its dead zone";

    // Pad 5 still has its stick pushed up and A held, and no centring or release event is sent for
    // it. The removal event alone must clear both, or the axes would stay stuck.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 5;
    Input::handleEvent(removed);
    frame(0.1f);
    EXPECT_EQ(Input::axisRaw("Vertical"), 0.0f) << "an unplugged pad's stick reads as centred";
    EXPECT_EQ(Input::axisRaw("Jump"), 0.0f) << "an unplugged pad's buttons read as released";
    EXPECT_EQ(Input::axisRaw("Horizontal"), -1.0f) << "the other pad stays";
}

TEST_F(InputAxisTest, ControllerButtonsAreHeldAndGoDownOnceAcrossControllers) {
    frame(0.1f);
    Input::handleEvent(padButton(5, SDL_CONTROLLER_BUTTON_B, true));
    frame(0.1f);
    EXPECT_TRUE(Input::padButtonDown("b")) << "expected B down in the frame it was pressed";
    EXPECT_TRUE(Input::padButton("b")) << "expected B held";
    EXPECT_FALSE(Input::padButtonDown("a")) << "expected A not down";
    frame(0.1f);
    EXPECT_FALSE(Input::padButtonDown("b")) << "expected the down edge for one frame only";
    EXPECT_TRUE(Input::padButton("b")) << "expected B still held";
    // Pad 5 still holds B here, so the button as a whole is already held. The press on pad 6 must
    // give a down edge all the same.
    Input::handleEvent(padButton(6, SDL_CONTROLLER_BUTTON_B, true));
    frame(0.1f);
    EXPECT_TRUE(Input::padButtonDown("b")) << "expected a second controller's press to count";
    Input::handleEvent(padButton(5, SDL_CONTROLLER_BUTTON_B, false));
    Input::handleEvent(padButton(6, SDL_CONTROLLER_BUTTON_B, false));
    frame(0.1f);
    EXPECT_FALSE(Input::padButton("b")) << "expected B released on both";
}

TEST_F(InputAxisTest, AxisSettingsAndUnknownAxes) {
    AxisSettings fast;
    // Sensitivity 10 over 0.05 s moves the value by 0.5. Left replaces right before the next
    // frame, so it travels another 0.5, from 0.5 to 0. With snap it would have been set to 0 first
    // and ended at -0.5.
    fast.sensitivity = 10.0f;
    fast.gravity = 1.0f;
    fast.snap = false;
    Input::setAxisSettings("Horizontal", fast);
    frame(0.1f);
    Input::handleEvent(keyEvent(true, SDLK_RIGHT));
    frame(0.05f);
    EXPECT_NEAR(Input::axis("Horizontal"), 0.5f, 1e-5) << "sensitivity 10 for 0.05 s";
    Input::handleEvent(keyEvent(false, SDLK_RIGHT));
    Input::handleEvent(keyEvent(true, SDLK_LEFT));
    frame(0.05f);
    EXPECT_NEAR(Input::axis("Horizontal"), 0.0f, 1e-5) << "without snap the value travels back through 0";
    // The capture opens before the first read of the unknown name, so the count covers both reads:
    // two reads, one warning.
    Log::Capture log;
    EXPECT_EQ(Input::axis("Sideways"), 0.0f) << "an unknown axis reads 0";
    EXPECT_EQ(Input::axisRaw("Sideways"), 0.0f) << "an unknown axis reads 0";
    EXPECT_EQ(log.count(LogLevel::Warning), 1) << "an unknown axis is reported once";
}

}  // namespace
