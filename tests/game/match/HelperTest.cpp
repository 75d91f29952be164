// Scene queries of Helper: the camera's world rectangle, objects under points, names below objects.
#include <string>

#include "MatchFixture.h"
#include "game/match/Helper.h"

using engine::Vec3;

// Checks Helper's lookups against scenes whose answers can be worked out by hand. The camera test
// compares the visible rectangle with the screen's shape and the orthographic size. The point test
// asks for the same box twice, by world position and then through a simulated pointer, which needs
// the camera and the input to agree on the screen size. The name test builds a small tree in which
// search order and active state decide the result.
class HelperQueries : public MatchFixture {};

TEST_F(HelperQueries, OrthographicBoundsFollowScreenAndSize) {
    struct Case {
        int w, h;
        float size;
        Vec3 at;
        Vec3 wantSize;
    };
    // The orthographic size is half the visible height, and the width follows the screen's aspect:
    // size 3 on 720x1280 gives a height of 6 and a width of 0.5625 * 6 = 3.375.
    const Case cases[] = {{1280, 720, 6.0f, {3, 2, -10}, {1280.0f / 720.0f * 12.0f, 12, 0}},
                          {800, 800, 2.5f, {0, 0, 0}, {5, 5, 0}},
                          {720, 1280, 3.0f, {1, 1, 1}, {720.0f / 1280.0f * 6.0f, 6, 0}}};
    for (const Case& k : cases) {
        engine::SceneObject* o = scene().createObject("Cam");
        o->transform().setPosition(k.at);
        auto* cam = o->addComponent<engine::Camera>();
        cam->orthographicSize = k.size;
        cam->setScreenSize(k.w, k.h);
        const Helper::Bounds b = Helper::OrthographicBounds(*cam);
        EXPECT_EQ(b.center, k.at) << "expected the box centred on the camera";
        EXPECT_NEAR(b.size.x, k.wantSize.x, 1e-4f) << "width for " << k.w << "x" << k.h;
        EXPECT_NEAR(b.size.y, k.wantSize.y, 1e-4f) << "height for size " << k.size;
        EXPECT_EQ(b.size.z, 0.0f) << "expected a flat box";
    }
}

TEST_F(HelperQueries, ObjectAtWorldPointAndUnderPointer) {
    engine::SceneObject* box = addGround({2, 1, 2, 2}, 3);
    // The box lies at z 0 and the point at z 7, so depth must not matter. Its layer is 3, so the
    // lookup is not limited to terrain either.
    EXPECT_EQ(Helper::GetObjectAtPossition(Vec3(2.5f, 1.5f, 7)), box) << "expected the box at a point inside it";
    EXPECT_EQ(Helper::GetObjectAtPossition(Vec3(5, 5, 0)), nullptr) << "expected nothing in empty space";

    engine::SceneObject* camObj = scene().createObject("Main Camera");
    camObj->setTag("MainCamera");
    camObj->transform().setPosition({0, 0, -10});
    auto* cam = camObj->addComponent<engine::Camera>();
    cam->orthographicSize = 5.0f;
    cam->setScreenSize(1280, 720);
    // Input keeps a screen size of its own; it must match the camera's, or the pointer would map
    // to another world point.
    engine::Input::setScreenSize(1280, 720);
    // The screen point over world (2.5, 1.5).
    const Vec3 screen = cam->worldToScreen(Vec3(2.5f, 1.5f, 0));
    engine::InputEvent e;
    e.type = engine::InputEventType::PointerMove;
    // Events carry window positions, so the camera's screen point is converted first. At 720
    // pixels for 10 world units, it lies 180 pixels right of the centre and 108 above it.
    e.position = engine::Input::toWindowPosition(engine::Vec2(screen));
    engine::Input::apply(e);
    frame();
    EXPECT_EQ(Helper::GetObjectAtPossition(), box) << "expected the box under the pointer";
}

TEST_F(HelperQueries, ChildByNameSkipsInactiveAndSearchesDepthFirst) {
    engine::SceneObject* root = scene().createObject("Root");
    engine::SceneObject* a = scene().createObject("A", root);
    engine::SceneObject* hidden = scene().createObject("Target", a);
    hidden->setActive(false);
    // This match sits one level deeper than the one directly under the root, so a breadth-first
    // search would return the other and fail.
    engine::SceneObject* deep = scene().createObject("Target", scene().createObject("A2", a));
    engine::SceneObject* later = scene().createObject("Target", root);
    EXPECT_EQ(Helper::FinObjectChildByName(root, "Target"), deep) << "expected the first active match depth first";
    EXPECT_EQ(Helper::FinObjectChildByName(root, "Root"), root) << "expected the parent itself to count";
    EXPECT_EQ(Helper::FinObjectChildByName(root, "Missing"), nullptr) << "expected nothing for an absent name";
    EXPECT_EQ(Helper::FinObjectChildByName(nullptr, "Target"), nullptr) << "expected nothing without a parent";
    deep->setActive(false);
    EXPECT_EQ(Helper::FinObjectChildByName(root, "Target"), later) << "expected inactive matches skipped";
}
