// Interface layout against the 1280 x 720 reference: canvas scale, anchored rectangles, nesting,
// window rectangles and hit testing.
#include <cmath>

#include "RenderHeadlessFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/data/TypeRegistry.h"

namespace engine::test {

namespace {

// Reads in its frame tick whether the pointer is over the interface.
struct OverProbe : Component {
    // One answer per tick, oldest first, so a test can match each entry to its frame.
    std::vector<bool> seen;
    void OnTick() override { seen.push_back(UiEvents::pointerOverInterface()); }
};

class UiLayoutTest : public RenderHeadlessFixture {
protected:
    // Each call adds another canvas object to the active scene, which is how a test gets several
    // canvases to order.
    Canvas* canvas(int order = 0) {
        auto* c = Scene::active().createObject("Canvas")->addComponent<Canvas>();
        c->sortingOrder = order;
        return c;
    }
    // Adds a rectangle under the parent. Siblings drawn later lie on top, so the order of calls
    // decides which of them the pointer finds first.
    UiRect* element(const std::string& name, SceneObject* parent, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos, Vec2 size) {
        SceneObject* o = Scene::active().createObject(name, parent);
        auto* r = o->addComponent<UiRect>();
        r->anchorMin = aMin;
        r->anchorMax = aMax;
        r->pivot = pivot;
        r->position = pos;
        r->size = size;
        return r;
    }
    // x and y are the lower left corner, with y counted upwards from the bottom of the canvas.
    static void expectRect(const RectF& got, const RectF& want, const std::string& what) {
        EXPECT_NEAR(got.x, want.x, 1e-3f) << what << ": x";
        EXPECT_NEAR(got.y, want.y, 1e-3f) << what << ": y";
        EXPECT_NEAR(got.width, want.width, 1e-3f) << what << ": width";
        EXPECT_NEAR(got.height, want.height, 1e-3f) << what << ": height";
    }
};

}  // namespace

TEST_F(UiLayoutTest, CanvasScaleBlendsWidthAndHeightRatios) {
    Canvas* c = canvas();
    struct Case { int w, h; float match; float scale; };
    // The ratios to 1280 x 720 blend as powers: width ratio ^ (1 - match) * height ratio ^ match.
    // At 2560 x 1080 they are 2 and 1.5, so a match of 0.5 gives sqrt(3), about 1.732; a plain
    // average would give 1.75 and fail.
    const Case cases[] = {{1280, 720, 0.5f, 1.0f},  {1920, 1080, 0.5f, 1.5f}, {2560, 1080, 0.0f, 2.0f},
                          {2560, 1080, 1.0f, 1.5f}, {2560, 1080, 0.5f, std::sqrt(3.0f)}, {640, 720, 0.5f, std::sqrt(0.5f)}};
    for (const Case& k : cases) {
        // The same canvas is kept throughout, so its scale must follow the window and match as
        // they are now.
        Display::resize(k.w, k.h);
        c->match = k.match;
        const std::string what = std::to_string(k.w) + "x" + std::to_string(k.h) + " match " + std::to_string(k.match);
        EXPECT_NEAR(c->scaleFactor(), k.scale, 1e-4f) << what << ": expected the canvas scale";
        // The canvas's own size shrinks as the scale grows, so that the two multiplied give back
        // the window width whatever the match.
        EXPECT_NEAR(c->size().x * c->scaleFactor(), k.w, 1e-2f) << what << ": expected the canvas to span the window";
    }
}

TEST_F(UiLayoutTest, RectanglesFollowAnchorsPivotPositionAndSize) {
    SceneObject* root = &canvas()->object();
    struct Case {
        const char* what;
        Vec2 aMin, aMax, pivot, pos, size;
        RectF want;
    };
    // The size adds to the span between the anchors, and the pivot's point lies at the anchors
    // plus the position. For the top-left case that point is (0 + 30, 720 - 30) = (30, 690); the
    // pivot is the box's top, so its lower edge is 690 - 250 = 440. For the 10 inset, 1280 - 20 =
    // 1260 wide, centred, starts at x 10.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 310, 200, 100}},
        {"top-left corner, pivot at its top-left", {0, 1}, {0, 1}, {0, 1}, {30, -30}, {380, 250}, {30, 440, 380, 250}},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-30, 30}, {260, 104}, {990, 30, 260, 104}},
        {"stretched with a 10 inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10, 1260, 700}},
        {"stretched along the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 50}, {20, 660, 1240, 50}},
        {"pivot moves the box, not the point", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {0, 0}, {100, 50}, {540, 360, 100, 50}},
    };
    for (const Case& c : cases) {
        UiRect* r = element(c.what, root, c.aMin, c.aMax, c.pivot, c.pos, c.size);
        expectRect(r->rect(), c.want, c.what);
    }
}

TEST_F(UiLayoutTest, NestedRectanglesAndWindowRectanglesScaleWithTheWindow) {
    // Twice the reference in both directions, so the canvas scale is 2 while rect() stays in
    // canvas units.
    Display::resize(2560, 1440);
    SceneObject* root = &canvas()->object();
    UiRect* panel = element("Panel", root, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200});
    SceneObject* group = Scene::active().createObject("Group", &panel->object());  // no rectangle of its own
    // The group has no rectangle, so the anchors refer to the panel, 100..500 by 100..300. Taking
    // 40 off each dimension leaves 360 x 160, starting at (120, 120).
    UiRect* inner = element("Inner", group, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    // Hangs from the top-right corner of Inner, (480, 280), so its lower left is (430, 260).
    UiRect* corner = element("Corner", &inner->object(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 20});
    expectRect(inner->rect(), {120, 120, 360, 160}, "a child stretched inside its parent, through a plain object");
    expectRect(corner->rect(), {430, 260, 50, 20}, "a grandchild at its parent's top-right corner");
    expectRect(corner->screenRect(), {860, 520, 100, 40}, "window rectangles at twice the reference");
    // Points here use the same space as screenRect(), with y upwards from the bottom. Pointer
    // events count y from the top instead.
    EXPECT_TRUE(corner->containsScreenPoint({900, 530})) << "expected a window point inside the element";
    // (450, 265) is inside the element's canvas rectangle but outside its window rectangle, so it
    // shows that the scale is applied.
    EXPECT_FALSE(corner->containsScreenPoint({450, 265})) << "expected the canvas point not taken as a window point";

    // The pivot is the centre, (300, 200), and stays there, so a 100 x 60 box starts at (250,
    // 170).
    inner->setDrawnSize({100, 60});
    expectRect(inner->rect(), {250, 170, 100, 60}, "an exact drawn size whatever the anchors");
    // The panel's pivot is its lower left corner, so that corner goes to the origin and the 400 x
    // 200 size is kept.
    panel->setPivotPoint({0, 0});
    expectRect(panel->rect(), {0, 0, 400, 200}, "moving the pivot's point moves only the position");
}

TEST_F(UiLayoutTest, HitTestingFindsTheTopmostElementCatchingThePointer) {
    Canvas* low = canvas(0);
    UiRect* back = element("Back", &low->object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    back->object().addComponent<UiImage>();
    UiRect* front = element("Front", &low->object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    front->object().addComponent<UiImage>();
    UiRect* ghost = element("Ghost", &low->object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    // Ghost is the latest sibling and covers the centre, so it would win the first hit below if it
    // caught the pointer.
    ghost->object().addComponent<UiImage>()->raycastTarget = false;
    // A hit may be null when nothing is there; giving that a name lets the checks compare plain
    // strings.
    auto name = [](UiGraphic* g) { return g ? g->object().name() : std::string("nothing"); };

    // The centre lies in all three boxes. (100, 100) in the next check is outside Front, which
    // spans 540..740 by 260..460.
    EXPECT_EQ(name(UiEvents::hit({640, 360})), "Front") << "expected the later sibling over the earlier, past a ghost";
    EXPECT_EQ(name(UiEvents::hit({100, 100})), "Back") << "expected the back element outside the front one";
    front->object().setActive(false);
    EXPECT_EQ(name(UiEvents::hit({640, 360})), "Back") << "expected a hidden element not hit";

    Canvas* high = canvas(5);
    UiRect* top = element("Top", &high->object(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 300});
    top->object().addComponent<UiImage>();
    EXPECT_EQ(name(UiEvents::hit({100, 100})), "Top") << "expected the canvas of higher sorting order on top";
    // Changed on a canvas already in use: the order is read at the time of the hit, so Top drops
    // below Back, whose canvas has order 0.
    high->sortingOrder = -1;
    EXPECT_EQ(name(UiEvents::hit({100, 100})), "Back") << "expected a canvas of lower sorting order below";
    EXPECT_EQ(name(UiEvents::hit({-5, 100})), "nothing") << "expected nothing outside every element";
}

}  // namespace engine::test

namespace engine::test {

TEST_F(UiLayoutTest, ComponentsTickingBeforeTheCanvasSeeThisFramesPointer) {
    TypeRegistry::instance().add<OverProbe>("OverProbe");
    // Created ahead of the canvas so that its tick comes first. An answer worked out only in the
    // canvas's own tick would reach it a frame late.
    auto* probe = Scene::active().createObject("Probe")->addComponent<OverProbe>();
    Canvas* c = canvas();
    UiRect* box = element("Box", &c->object(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200});
    box->object().addComponent<UiImage>();
    // Window y 620 from the top is 100 from the bottom, inside the 200 x 200 box. The second move,
    // to x 600, leaves it. An answer one frame behind would not give true and then false.
    Input::apply({InputEventType::PointerMove, {100, 620}});
    frame();
    Input::apply({InputEventType::PointerMove, {600, 100}});
    frame();
    EXPECT_EQ(probe->seen, (std::vector<bool>{true, false})) << "expected each frame's own answer, not the last one's";
}

}  // namespace engine::test
