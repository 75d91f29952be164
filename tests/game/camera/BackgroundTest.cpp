// The background that covers the view, its one-time scaling, and view-anchored markers.
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/camera/ScaleBackgroundMap.h"
#include "game/camera/ViewportAnchor.h"
#include "tests/game/camera/ViewFixture.h"

namespace {

// One placement: the background's size in world units, the point it is asked to move to, and the
// centre it should end at.
struct CoverCase {
    const char* name;
    engine::Vec2 backgroundSize;
    engine::Vec3 target;
    engine::Vec2 expected;
};

}  // namespace

// View 16 x 9 centred at the origin (x in [-8, 8], y in [-4.5, 4.5]).
TEST_F(ViewFixture, MoveMapToBulletKeepsTheBackgroundOverTheView) {
    // The centre may move from the view's by half the size difference: (30 - 16) / 2 = 7 across
    // and (16 - 9) / 2 = 3.5 up or down. Asked for x 10, a background 30 wide would have its left
    // edge at -5, inside the view's -8, so it is held at 7. At exactly 16 x 9 the slack is 0 and
    // every target gives the centre.
    const std::vector<CoverCase> cases{
        {"larger, centred target", {30, 16}, {1, -1, 0}, {1, -1}},
        {"larger, target right: left edge stops at the view's", {30, 16}, {10, 0, 0}, {7, 0}},
        {"larger, target left: right edge stops at the view's", {30, 16}, {-10, 0, 0}, {-7, 0}},
        {"larger, target high", {30, 16}, {0, 9, 0}, {0, 3.5f}},
        {"larger, target low", {30, 16}, {0, -9, 0}, {0, -3.5f}},
        {"exactly the view: always centred on it", {16, 9}, {5, -3, 0}, {0, 0}},
    };
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh scene, so the camera and background of the row before cannot
        // affect it.
        reset();
        makeCamera();
        // Placed at z 5 while the targets have z 0, so copying the whole target would show.
        MapController* background = makeBackground(c.backgroundSize, {0, 0, 5});
        background->MoveMapToBullet(c.target);
        const engine::Vec3 at = background->transform().position();
        EXPECT_NEAR(at.x, c.expected.x, 1e-4f) << "expected the background's x kept covering the view";
        EXPECT_NEAR(at.y, c.expected.y, 1e-4f) << "expected the background's y kept covering the view";
        EXPECT_FLOAT_EQ(at.z, 5.0f) << "expected the background to keep its own z";
    }
}

TEST_F(ViewFixture, BackgroundFollowsADragAndABombOnlyWhileAllowed) {
    makeCamera();
    makeField({0, 0}, {40, 20});
    VantorGameController* match = makeController(true);
    MapController* background = makeBackground({30, 16});
    frame();
    pointer(engine::InputEventType::PointerDown, {640, 360});
    frame();
    // 1280 pixels span 16 units, so one unit is 80 pixels and these 40 make the half unit. The
    // result, x 1, is well inside the slack of 7, so no clamping hides the factor.
    pointer(engine::InputEventType::PointerMove, {600, 360});  // half a unit left
    frame();
    EXPECT_NEAR(background->transform().position().x, 1.0f, 1e-4f)
        << "expected the background dragged by twice the finger's half unit";
    background->isMove = false;
    // Another 200 pixels, or 2.5 units, which would carry the background 5 further if the drag
    // were still alive.
    pointer(engine::InputEventType::PointerMove, {400, 360});
    frame();
    EXPECT_NEAR(background->transform().position().x, 1.0f, 1e-4f) << "expected no drag once isMove clears";
    pointer(engine::InputEventType::PointerUp, {400, 360});
    frame();

    addTagged("Bomb", {3, 0, 0});
    // The bullet stands on the opposite side, so ending at 3 and not -3 shows that the bomb comes
    // first. isMove is still false here: it stops the drag but not the following.
    addTagged("Bullet", {-3, 0, 0});
    frame();
    EXPECT_NEAR(background->transform().position().x, 3.0f, 1e-4f) << "expected the background on the bomb";
    match->gameState.IsGamePlay = false;
    // The bomb must really move after the match ends; otherwise a background still following it
    // would also stay at 3.
    scene().findObjectWithTag("Bomb")->transform().setPosition({-2, 0, 0});
    frame();
    EXPECT_NEAR(background->transform().position().x, 3.0f, 1e-4f)
        << "expected the background to stop following once the match is over";
}

TEST_F(ViewFixture, ScaleBackgroundMapFillsTheViewOnce) {
    struct Case {
        const char* name;
        engine::RectF pixels;
        engine::Vec3 startScale;
        engine::Vec3 expected;
    };
    // 100 pixels per unit; view 16 x 9.
    const std::vector<Case> cases{
        {"2 x 1 sprite at scale 1", {0, 0, 200, 100}, {1, 1, 1}, {8, 9, 1}},
        {"4 x 3 sprite keeps z", {0, 0, 400, 300}, {1, 1, 7}, {4, 3, 7}},
        // Measured at the scale it has: a sprite already twice as large gets half the factor.
        {"2 x 1 sprite at scale 2", {0, 0, 200, 100}, {2, 2, 1}, {4, 4.5f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        makeCamera();
        engine::SceneObject* o = scene().createObject("Back");
        o->transform().setLocalScale(c.startScale);
        o->addComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::create(nullptr, c.pixels, {0.5f, 0.5f}, 100.0f);
        o->addComponent<ScaleBackgroundMap>();
        frame();
        const engine::Vec3 s = o->transform().localScale();
        EXPECT_NEAR(s.x, c.expected.x, 1e-4f) << "expected the x scale that makes the sprite as wide as the view";
        EXPECT_NEAR(s.y, c.expected.y, 1e-4f) << "expected the y scale that makes the sprite as tall as the view";
        EXPECT_FLOAT_EQ(s.z, c.expected.z) << "expected z scale unchanged";
        // More frames show whether the scaling repeats. In the first row the sprite is now 16
        // wide, so a second measurement would give 16 / 16 = 1 and undo the 8.
        frames(2);
        EXPECT_NEAR(o->transform().localScale().x, c.expected.x, 1e-4f) << "expected the scaling to happen only once";
    }
}

TEST_F(ViewFixture, ScaleBackgroundMapWithoutASpriteLeavesTheScale) {
    makeCamera();
    engine::SceneObject* o = scene().createObject("Back");
    // An uneven scale other than 1, so that resetting it or making it uniform would be noticed.
    o->transform().setLocalScale({3, 2, 1});
    o->addComponent<ScaleBackgroundMap>();
    frame();
    EXPECT_EQ(o->transform().localScale(), engine::Vec3(3, 2, 1)) << "expected no scaling without a sprite renderer";
}

TEST_F(ViewFixture, ViewportAnchorStaysOnItsPointOfTheViewAsTheViewMoves) {
    CameraController* view = makeCamera();
    makeField({0, 0}, {40, 20});
    struct Case {
        engine::Vec2 viewport;
        engine::Vec2 offset;  // from the view centre
    };
    // A view point runs from 0 at the left or bottom to 1 at the right or top, so its offset from
    // the centre is (value - 0.5) times the view size. For {0.25, 0.8} that is -0.25 * 16 = -4 and
    // 0.3 * 9 = 2.7.
    const std::vector<Case> cases{{{0, 0}, {-8, -4.5f}}, {{1, 1}, {8, 4.5f}}, {{0.25f, 0.8f}, {-4, 2.7f}}};
    std::vector<ViewportAnchor*> anchors;
    for (const Case& c : cases) {
        auto* a = scene().createObject("Marker")->addComponent<ViewportAnchor>();
        a->viewport = c.viewport;
        a->depth = 2.0f;
        anchors.push_back(a);
    }
    // The second centre lies inside the camera's limits for this field, 12 across and 5.5 up or
    // down, so the view reaches it unclamped and the offsets can be added to it directly.
    for (engine::Vec3 centre : {engine::Vec3(0, 0, -10), engine::Vec3(6, -3, -10)}) {
        view->MoveCameraToBullet(centre);
        // The markers take their new places during a frame, so one has to run after the view moves
        // and before they are read.
        frame();
        for (size_t i = 0; i < cases.size(); ++i) {
            const engine::Vec3 at = anchors[i]->transform().position();
            EXPECT_NEAR(at.x, centre.x + cases[i].offset.x, 1e-4f) << "expected marker " << i << " on its view point";
            EXPECT_NEAR(at.y, centre.y + cases[i].offset.y, 1e-4f) << "expected marker " << i << " on its view point";
            EXPECT_FLOAT_EQ(at.z, 2.0f) << "expected the marker's depth kept";
        }
    }
}
