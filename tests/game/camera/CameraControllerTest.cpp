// The match view: clamping into the field, following projectiles, dragging and its permissions.
#include <string>
#include <vector>

#include <SDL_keycode.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "tests/game/camera/ViewFixture.h"

namespace {

// One clamp check: a field, the point the view is sent to, and the centre it should stop at. The z
// is left out of the expected value because it is the same for all rows.
struct ClampCase {
    const char* name;
    engine::Vec2 fieldCentre;
    engine::Vec2 fieldSize;
    engine::Vec3 target;
    engine::Vec2 expected;
};

}  // namespace

// View 16 x 9; field 40 x 20 at the origin (x in [-20, 20], y in [-10, 10]) unless stated.
TEST_F(ViewFixture, MoveCameraToBulletKeepsTheViewInsideTheField) {
    // The view centre stays half a view away from the field's edges: 20 - 8 = 12 across and 10 -
    // 4.5 = 5.5 up. With the field centred at (10, 4), its left edge is -10 and its bottom -6,
    // which gives -10 + 8 = -2 and -6 + 4.5 = -1.5. In the 10 x 6 field the same sums give -5 + 8
    // = 3 and -3 + 4.5 = 1.5 whatever the target is.
    const std::vector<ClampCase> cases{
        {"inside", {0, 0}, {40, 20}, {3, -2, 7}, {3, -2}},
        {"past the right edge", {0, 0}, {40, 20}, {30, 0, 0}, {12, 0}},
        {"right edge exactly", {0, 0}, {40, 20}, {12, 1, 0}, {12, 1}},
        {"past the left edge", {0, 0}, {40, 20}, {-19, 0, 0}, {-12, 0}},
        {"above the top", {0, 0}, {40, 20}, {0, 9, 0}, {0, 5.5f}},
        {"below the bottom", {0, 0}, {40, 20}, {-1, -50, 0}, {-1, -5.5f}},
        {"corner", {0, 0}, {40, 20}, {25, 25, 0}, {12, 5.5f}},
        {"field off centre", {10, 4}, {40, 20}, {-30, -30, 0}, {-2, -1.5f}},
        // Narrower and lower than the view: the second rule of each pair wins, so the view's
        // left and bottom edges meet the field's.
        {"field narrower than the view", {0, 0}, {10, 6}, {3, 2, 0}, {3, 1.5f}},
        {"narrow field, target far right", {0, 0}, {10, 6}, {50, 50, 0}, {3, 1.5f}},
        {"narrow field, target far left", {0, 0}, {10, 6}, {-50, -50, 0}, {3, 1.5f}},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the row from an empty scene; a leftover field or camera would change the limits.
        reset();
        CameraController* view = makeCamera();
        makeField(c.fieldCentre, c.fieldSize);
        // Called directly, with no match controller and no frame, so the position comes from the
        // clamping alone.
        view->MoveCameraToBullet(c.target);
        EXPECT_NEAR(cameraAt().x, c.expected.x, 1e-4f) << "expected the view centre's x clamped into the field";
        EXPECT_NEAR(cameraAt().y, c.expected.y, 1e-4f) << "expected the view centre's y clamped into the field";
        EXPECT_FLOAT_EQ(cameraAt().z, -10.0f) << "expected the camera to keep its own z, not the target's";
    }
}

TEST_F(ViewFixture, NarrowFieldPutsTheViewsLeftEdgeOnTheFieldsLeftEdge) {
    CameraController* view = makeCamera();
    makeField({2, 0}, {10, 6});  // x in [-3, 7]
    // The right-edge rule alone would give 7 - 8 = -1; the left-edge rule then raises it to -3 + 8
    // = 5, so the view reaches past the field on the right, up to x 13.
    view->MoveCameraToBullet({6, 0, 0});
    EXPECT_NEAR(cameraAt().x - 8.0f, -3.0f, 1e-4f) << "expected the view's left edge at the field's left edge";
    EXPECT_NEAR(cameraAt().y - 4.5f, -3.0f, 1e-4f)
        << "expected the view's bottom edge on the field's bottom edge (its top then lies above the field)";
}

TEST_F(ViewFixture, FieldExtentUsesTheCameraObjectsOwnXScale) {
    CameraController* view = makeCamera();
    engine::SceneObject* field = makeField({0, 0}, {40, 20});
    field->transform().setLocalScale({3, 3, 1});  // the field's own scale is not read
    view->MoveCameraToBullet({100, 0, 0});
    EXPECT_NEAR(cameraAt().x, 12.0f, 1e-4f) << "expected the field's own scale to leave the half width at 20";
    // The limits follow as 20 * 2 - 8 = 32 and 10 * 2 - 4.5 = 15.5. The one x factor serves both
    // axes, so changing how it is read moves the vertical limit too.
    view->object().transform().setLocalScale({2, 2, 1});
    view->MoveCameraToBullet({100, 100, 0});
    EXPECT_NEAR(cameraAt().x, 32.0f, 1e-4f) << "expected the camera's x scale 2 to double the half width to 40";
    EXPECT_NEAR(cameraAt().y, 15.5f, 1e-4f) << "expected the camera's x scale to double the half height to 20";
}

TEST_F(ViewFixture, ViewFollowsABombBeforeABulletAndStopsAtTheEdge) {
    makeCamera();
    makeField({0, 0}, {40, 20});
    // Following depends on a match being in play, so without this the bullet below would not move
    // the view.
    makeController(true);
    // Inside the limits of 12 and 5.5, so the view can stand exactly on it.
    engine::SceneObject* bullet = addTagged("Bullet", {5, 1, 0});
    frame();
    EXPECT_NEAR(cameraAt().x, 5.0f, 1e-4f) << "expected the view on the bullet";
    EXPECT_NEAR(cameraAt().y, 1.0f, 1e-4f) << "expected the view on the bullet";

    // The bullet is still in the scene and on the other side, so the sign of x tells which of the
    // two is followed.
    engine::SceneObject* bomb = addTagged("Bomb", {-4, 2, 0});
    frame();
    EXPECT_NEAR(cameraAt().x, -4.0f, 1e-4f) << "expected the bomb to win over the bullet";

    // Removed at once, so the very next frame finds no bomb and must fall back to the bullet.
    scene().destroyImmediate(bomb);
    // All three positions lie past the limit of 12, the last two even outside the field, whose
    // edge is at 20; the view must hold still while the bullet flies on.
    for (float x : {15.0f, 40.0f, 90.0f}) {
        bullet->transform().setPosition({x, 0, 0});
        frame();
        EXPECT_NEAR(cameraAt().x, std::min(x, 12.0f), 1e-4f)
            << "expected the view to follow the bullet to x " << x << " but stop at the field's edge";
    }
}

TEST_F(ViewFixture, NothingMovesTheViewWhileTheMatchIsNotPlaying) {
    CameraController* view = makeCamera();
    makeField({0, 0}, {40, 20});
    VantorGameController* match = makeController(true);
    frame();
    // Cleared after a frame of play, so the view meets a match that was running and has ended. The
    // bullet added next stands within the limits and would pull the view to (6, 2) if following
    // went on.
    match->gameState.IsGamePlay = false;  // the game-over test ended the match
    addTagged("Bullet", {6, 2, 0});
    pointer(engine::InputEventType::PointerDown, {640, 360});
    frame();
    pointer(engine::InputEventType::PointerMove, {400, 300});
    frames(3);
    EXPECT_NEAR(cameraAt().x, 0.0f, 1e-5f) << "expected neither the bullet nor a drag to move the view after game over";
    EXPECT_NEAR(cameraAt().y, 0.0f, 1e-5f) << "expected neither the bullet nor a drag to move the view after game over";
    EXPECT_FALSE(view->dragging()) << "expected no drag to start while the match is not playing";
}

TEST_F(ViewFixture, DragMovesTheViewAgainstTheFingerAtTwiceItsDistance) {
    CameraController* view = makeCamera();
    makeField({0, 0}, {40, 20});
    makeController(true);
    frame();
    pointer(engine::InputEventType::PointerDown, {640, 360});
    // A frame runs after the press and again after the move, so the drag has its starting point
    // before the finger is seen to travel.
    frame();
    EXPECT_TRUE(view->dragging()) << "expected a press on the world to start a drag";
    // Screen y grows downwards, so going from 360 to 320 is a move up. At 80 pixels per unit the
    // finger goes (-1, 0.5), and minus twice that is (2, -1).
    pointer(engine::InputEventType::PointerMove, {560, 320});  // 1 unit left, 0.5 unit up
    frame();
    EXPECT_NEAR(cameraAt().x, 2.0f, 1e-4f) << "expected the view to move right by twice the finger's 1 unit";
    EXPECT_NEAR(cameraAt().y, -1.0f, 1e-4f) << "expected the view to move down by twice the finger's 0.5 unit upward move";
    EXPECT_FLOAT_EQ(cameraAt().z, -10.0f) << "expected a drag to put the camera at z -10";
    // The whole way from the press is now 640 pixels, which doubled makes 16 units, past the limit
    // of 12.
    pointer(engine::InputEventType::PointerMove, {0, 360});  // 8 units left: clamped at x 12
    frame();
    EXPECT_NEAR(cameraAt().x, 12.0f, 1e-4f) << "expected the drag clamped at the field's right edge";
}

TEST_F(ViewFixture, DragStopsFromTheFrameIsMoveClearsAndDoesNotResumeWithoutANewPress) {
    CameraController* view = makeCamera();
    makeField({0, 0}, {40, 20});
    makeController(true);
    frame();
    pointer(engine::InputEventType::PointerDown, {640, 360});
    frame();
    pointer(engine::InputEventType::PointerMove, {600, 360});
    frame();
    // The press and a 40 pixel move, half a unit, have put the view at 1. This is the reference
    // for all later steps.
    const float before = cameraAt().x;
    ASSERT_NEAR(before, 1.0f, 1e-4f) << "expected the drag to follow the finger first";

    view->isMove = false;  // a weapon was chosen mid-drag
    // The finger goes on for 200 pixels in the same frame, so a drag that ended one frame late
    // would add 5 units.
    pointer(engine::InputEventType::PointerMove, {400, 360});
    frame();
    EXPECT_NEAR(cameraAt().x, before, 1e-5f) << "expected the drag to stop in the frame isMove cleared";

    // No release has been sent, so clearing the flag must have ended the drag for good and not
    // just suspended it. Otherwise the view would jump by the distance covered meanwhile.
    view->isMove = true;  // still held: the old drag must not come back
    pointer(engine::InputEventType::PointerMove, {300, 360});
    frame();
    EXPECT_NEAR(cameraAt().x, before, 1e-5f) << "expected no drag without a new press after isMove returns";

    // The finger has to go up before a press counts as new; the release gets its own frame so that
    // the two are not handled together.
    pointer(engine::InputEventType::PointerUp, {300, 360});
    frame();
    pointer(engine::InputEventType::PointerDown, {640, 360});
    frame();
    // 80 pixels left are one unit, so the view gains 2 and stands at 3. Nothing is left over from
    // the earlier moves.
    pointer(engine::InputEventType::PointerMove, {560, 360});
    frame();
    EXPECT_NEAR(cameraAt().x, before + 2.0f, 1e-4f) << "expected a new press to drag from where the view stands";
}

TEST_F(ViewFixture, PressOverTheInterfaceStartsNoDrag) {
    CameraController* view = makeCamera();
    makeField({0, 0}, {40, 20});
    makeController(true);
    engine::SceneObject* canvas = scene().createObject("Canvas");
    canvas->addComponent<engine::Canvas>();
    engine::SceneObject* button = scene().createObject("Button", canvas);
    auto* rect = button->addComponent<engine::UiRect>();
    // Both anchors and the pivot at 0 pin the square to the screen's lower left corner.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0, 0};
    rect->size = {200, 200};  // bottom-left corner of the screen
    button->addComponent<engine::UiImage>();
    frame();

    // Pointer y counts from the top of a 720 high screen, so 670 is 50 pixels above the bottom and
    // falls inside the 200 pixel square.
    pointer(engine::InputEventType::PointerDown, {50, 670});  // inside the bottom-left square
    frame();
    // The finger leaves the button for the open field. Where the press began decides, so this must
    // not turn into a drag.
    pointer(engine::InputEventType::PointerMove, {600, 300});
    frame();
    EXPECT_FALSE(view->dragging()) << "expected a press on an interface element not to start a drag";
    EXPECT_NEAR(cameraAt().x, 0.0f, 1e-5f) << "expected the view to stay put after a press on the interface";
    pointer(engine::InputEventType::PointerUp, {600, 300});
    frame();

    pointer(engine::InputEventType::PointerDown, {640, 360});
    frame();
    EXPECT_TRUE(view->dragging()) << "expected a press beside the interface to start a drag";
}

// View 16 x 9 (height 9); field 40 x 20 at the origin, top edge at y 10.
TEST_F(ViewFixture, TopBandLetsTheViewRiseAboveTheFieldByItsShareOfTheViewHeight) {
    // The band is a fraction of the view's height by which the view's top may rise over the
    // field's top; it loosens the upper limit and no other.
    struct BandCase {
        const char* name;
        float band;
        engine::Vec2 fieldSize;
        float targetY;
        float expectedY;
    };
    // The upper limit is 10 - 4.5 + band * 9, so 0.2 gives 7.3 and the largest band, 0.5, gives
    // 10, the view centred on the field's top edge. For the field 6 high it would be 3 - 4.5 + 1.8
    // = 0.3, but the bottom rule needs at least -3 + 4.5 = 1.5 and is applied last.
    const std::vector<BandCase> cases{
        {"no band: the top edges meet", 0.0f, {40, 20}, 9.0f, 5.5f},
        {"band 0.2: 1.8 units of sky above the field", 0.2f, {40, 20}, 9.0f, 7.3f},
        {"band 0.2, target below the limit: centred", 0.2f, {40, 20}, 6.0f, 6.0f},
        {"band above 0.5 is held at 0.5", 0.9f, {40, 20}, 50.0f, 10.0f},
        {"negative band counts as none", -1.0f, {40, 20}, 9.0f, 5.5f},
        // A field lower than the view: the bottom rule still wins.
        {"low field: bottom edges meet", 0.2f, {40, 6}, 9.0f, 1.5f},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        CameraController* view = makeCamera();
        // Set before the move because the limit is worked out during that call; no frame follows
        // to place the view again.
        view->topBand = c.band;
        makeField({0, 0}, c.fieldSize);
        view->MoveCameraToBullet({0, c.targetY, 0});
        EXPECT_NEAR(cameraAt().y, c.expectedY, 1e-4f) << "expected the view centre at y " << c.expectedY;
    }
}
