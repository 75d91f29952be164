// Zooming the match view: limits, the wheel and pinch feed, keys, and the view kept in the field.
#include <cmath>
#include <vector>

#include <SDL.h>
#include <SDL_keycode.h>

#include "tests/game/camera/ViewFixture.h"

// Field 40 x 20 and a 16:9 screen: the largest size that fits is min(10, 20 / (16/9)) = 10.
TEST_F(ViewFixture, ZoomStaysBetweenTheLeastSizeAndTheLargestThatFitsTheField) {
    // Each row gives a field size, a number of ZoomBy steps and the orthographic size they should
    // end at, starting from 4.5. Positive steps zoom in; one step divides or multiplies the size
    // by 1.15.
    struct Case {
        const char* name;
        engine::Vec2 field;
        float steps;
        float expected;
    };
    // The 20 x 40 field allows min(20, 10 / (16/9)) = 5.625, so its width decides. The 8 x 6 field
    // allows min(3, 4 / (16/9)) = 2.25, which is below both zoomMin and the starting size: zooming
    // out then holds 4.5 instead of snapping down, and zooming in passes zoomMin to reach 2.25.
    const std::vector<Case> cases{
        {"one step in", {40, 20}, 1.0f, 4.5f / 1.15f},
        {"one step out", {40, 20}, -1.0f, 4.5f * 1.15f},
        {"far in stops at zoomMin", {40, 20}, 30.0f, 3.0f},
        {"far out stops where the field's height fits", {40, 20}, -30.0f, 10.0f},
        {"wide but low field: its width limits", {20, 40}, -30.0f, 10.0f * 9.0f / 16.0f},
        // The view already exceeds this field: zooming out leaves it, zooming in still works.
        {"small field, out", {8, 6}, -3.0f, 4.5f},
        {"small field, in: stops where the field fits", {8, 6}, 30.0f, 2.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous row's camera and field, so that a single "Map_Front" exists per row.
        // makeCamera then replaces camera_, which pointed into the cleared scene.
        reset();
        CameraController* view = makeCamera();
        makeField({0, 0}, c.field);
        // The size is read with no frame run in between, so ZoomBy has to apply both the change
        // and the limits itself.
        view->ZoomBy(c.steps);
        EXPECT_NEAR(camera_->orthographicSize, c.expected, 1e-4f) << "expected the zoomed size within the limits";
    }
}

TEST_F(ViewFixture, ZoomLimitsReportTheRange) {
    CameraController* view = makeCamera();
    makeField({0, 0}, {40, 20});
    EXPECT_NEAR(view->ZoomLimits().x, 3.0f, 1e-5f) << "expected zoomMin as the least size";
    EXPECT_NEAR(view->ZoomLimits().y, 10.0f, 1e-5f) << "expected the field's half height as the largest size";
    // The range closes to the single size 10 instead of turning inside out, and the new zoomMin
    // counts at the next call without a frame.
    view->zoomMin = 50.0f;
    EXPECT_NEAR(view->ZoomLimits().x, 10.0f, 1e-5f) << "expected a zoomMin above the largest size to be lowered to it";
}

TEST_F(ViewFixture, ZoomingOutKeepsTheViewInsideTheFieldAndTheBackgroundOverIt) {
    CameraController* view = makeCamera();
    makeField({0, 0}, {40, 20});
    MapController* background = makeBackground({16, 9}, {0, 0, 5});
    // The 16 x 9 view reaches the corner at x = 20 - 8 = 12 and y = 10 - 4.5 = 5.5.
    view->MoveCameraToBullet({12, 5.5f, 0});  // top-right corner of the field at size 4.5
    view->ZoomBy(-30.0f);                     // size 10: the view is the whole field height
    ASSERT_NEAR(camera_->orthographicSize, 10.0f, 1e-4f) << "expected the zoom to reach the largest size";
    // About 17.78, so the camera has to be pushed back from x = 12 to about 2.22.
    const float halfW = 10.0f * 16.0f / 9.0f;
    EXPECT_NEAR(cameraAt().x, 20.0f - halfW, 1e-3f) << "expected the wider view pushed back inside the right edge";
    EXPECT_NEAR(cameraAt().y, 0.0f, 1e-4f) << "expected the taller view centred on the field's height";

    const engine::Vec3 s = background->transform().localScale();
    // 35.56 / 16 and 20 / 9 both ask for a scale of about 2.22. Both checks read the x scale, so
    // the second one relies on the background growing equally in x and y.
    EXPECT_GE(16.0f * s.x + 1e-3f, 2.0f * halfW) << "expected the background grown to cover the wider view";
    EXPECT_GE(9.0f * s.x + 1e-3f, 20.0f) << "expected the background grown to cover the taller view";
    const engine::Vec3 at = background->transform().position();
    EXPECT_LE(at.x - 8.0f * s.x, cameraAt().x - halfW + 1e-3f) << "expected the background's left edge beyond the view's";
    EXPECT_GE(at.x + 8.0f * s.x, cameraAt().x + halfW - 1e-3f) << "expected the background's right edge beyond the view's";
}

TEST_F(ViewFixture, WheelKeysAndPinchZoomDuringPlayOnly) {
    makeCamera();
    makeField({0, 0}, {40, 20});
    VantorGameController* match = makeController(true);
    frame();

    // press() runs one frame with the key down and one after its release, and the pair must add up
    // to a single step.
    press(SDLK_KP_PLUS);
    EXPECT_NEAR(camera_->orthographicSize, 4.5f / 1.15f, 1e-4f) << "expected keypad + to zoom in one step";
    press(SDLK_KP_MINUS);
    EXPECT_NEAR(camera_->orthographicSize, 4.5f, 1e-4f) << "expected keypad - to zoom out one step";

    ZoomInput::addWheel(-2.0f);
    frame();
    EXPECT_NEAR(camera_->orthographicSize, 4.5f * 1.15f * 1.15f, 1e-4f) << "expected two wheel notches toward the user to zoom out two steps";
    // Dividing by StepsPerPinchUnit makes this exactly two steps whatever the constant is, which
    // cancels the two wheel steps above.
    ZoomInput::addPinch(2.0f / ZoomInput::StepsPerPinchUnit);
    frame();
    EXPECT_NEAR(camera_->orthographicSize, 4.5f, 1e-4f) << "expected spreading two fingers to zoom in";

    match->gameState.IsGamePlay = false;
    // The frames run by press() must empty the feed even though the match is stopped. Three kept
    // notches would take 4.5 / 1.15^3 = 2.96 up to zoomMin 3 on the resumed frame.
    ZoomInput::addWheel(3.0f);
    press(SDLK_KP_PLUS);
    match->gameState.IsGamePlay = true;
    frame();
    EXPECT_NEAR(camera_->orthographicSize, 4.5f, 1e-4f)
        << "expected zoom input while the match is not playing to be dropped, not kept for later";
}

TEST_F(ViewFixture, SdlWheelAndGestureEventsReachTheZoomFeed) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << "expected SDL's event subsystem to start: " << SDL_GetError();
    ZoomInput::install();
    ZoomInput::clear();
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Only preciseY is filled in and the whole-notch field stays 0, so the feed has to read the
    // precise value.
    wheel.wheel.preciseY = 2.0f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&wheel);
    SDL_Event flipped = wheel;
    flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    flipped.wheel.preciseY = 0.5f;
    SDL_PushEvent(&flipped);
    SDL_Event pinch{};
    pinch.type = SDL_MULTIGESTURE;
    pinch.mgesture.numFingers = 2;
    pinch.mgesture.dDist = -0.04f;
    SDL_PushEvent(&pinch);
    // Nothing here polls the queue: the feed must take the events as they are pushed, and flushing
    // just keeps them from later tests.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    EXPECT_TRUE(ZoomInput::pinching()) << "expected the two-finger gesture to count as a pinch";
    EXPECT_NEAR(ZoomInput::take(), 2.0f - 0.5f - 0.04f * ZoomInput::StepsPerPinchUnit, 1e-4f)
        << "expected two notches in, half a flipped notch out and a 0.04 pinch-in as steps";
    EXPECT_NEAR(ZoomInput::take(), 0.0f, 1e-6f) << "expected take() to clear the feed";
}

TEST_F(ViewFixture, APinchRestartsTheDragInsteadOfJumping) {
    CameraController* view = makeCamera();
    makeField({0, 0}, {40, 20});
    makeController(true);
    frame();
    pointer(engine::InputEventType::PointerDown, {640, 360});
    // The drag needs a frame of its own to begin before the pinch interrupts it.
    frame();
    pointer(engine::InputEventType::PointerMove, {600, 360});
    // Large enough to count as a pinch, yet too small to change the view's size noticeably, so the
    // positions below stay comparable.
    ZoomInput::addPinch(0.001f);
    frame();
    const float x = cameraAt().x;
    EXPECT_NEAR(x, 0.0f, 1e-3f) << "expected the finger's move during a pinch not to pan the view";
    ASSERT_TRUE(view->dragging()) << "expected the drag to go on after the pinch";
    pointer(engine::InputEventType::PointerMove, {560, 360});
    frame();
    EXPECT_NEAR(cameraAt().x, x + 1.0f, 1e-2f) << "expected the drag to go on from where the pinch left it";
}
