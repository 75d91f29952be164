// The menu scenes stay whole and usable on the screens the game meets: at 2340x1080, 1920x1080,
// 1280x720 and 800x480 every picture and text lies inside the screen, single-line texts fit their
// boxes, texts stay large enough to read, and buttons neither overlap nor shrink below a thumb.
#include <string>
#include <utility>
#include <vector>

#include "MenuFixture.h"
#include "engine/render/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace {

// Lays out every menu scene at four screen sizes and measures the result. cases() builds the list,
// and for each entry the test resizes the display, opens the scene, checks its graphics one by one
// and then its buttons in pairs. Rectangles are in canvas units, so sizes with a limit in pixels
// are multiplied by the canvas scale first. The helpers only name the case and the object in
// failure messages, apart from overlap().
struct Screen {
    int width, height;
};

struct LayoutCase {
    const char* scene;
    Screen screen;
    bool lockedMap;  // map scene: page to a locked map so that the unlock box shows
};

std::string describe(const LayoutCase& c) {
    return std::string(c.scene) + " at " + std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height) +
           (c.lockedMap ? " (locked map)" : "");
}

// Joins the names from the topmost parent down, as in Canvas/MapPanel/NextMap.
std::string pathOf(const engine::SceneObject& o) {
    std::string path = o.name();
    for (const engine::SceneObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// The comparisons are strict, so buttons that merely touch are apart: one from x 0 to 100 and one
// from 100 to 200 do not overlap.
bool overlap(const engine::RectF& a, const engine::RectF& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

class MenuLayoutTest : public MenuFixture, public ::testing::WithParamInterface<LayoutCase> {
protected:
    void TearDown() override {
        // The display size is not part of the fixture's reset(), so it is put back here for the
        // tests that follow.
        engine::Display::resize(1280, 720);
        MenuFixture::TearDown();
    }
};

TEST_P(MenuLayoutTest, EverythingFitsTheScreen) {
    const LayoutCase c = GetParam();
    // Resized before the scene opens, so that its first frames already lay it out for this screen.
    engine::Display::resize(c.screen.width, c.screen.height);
    open(c.scene);
    if (c.lockedMap) click("Canvas/MapPanel/NextMap");
    auto* canvas = scene().findComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr) << "expected a canvas in " << describe(c);
    const engine::RectF screen = canvas->rect();
    const float scale = canvas->scaleFactor();
    // Lets a box stick out by up to half a canvas unit, so that rounding in the layout does not
    // fail the test.
    constexpr float kSlack = 0.5f;
    constexpr float kMinTextPixels = 14.0f;
    constexpr float kMinButtonPixels = 48.0f;

    int graphics = 0;
    int measured = 0;
    for (engine::UiGraphic* g : scene().findComponents<engine::UiGraphic>()) {
        engine::UiRect* r = g->uiRect();
        if (!r) continue;
        ++graphics;
        const engine::RectF box = r->rect();
        const std::string where = pathOf(g->object()) + " in " + describe(c);
        EXPECT_TRUE(box.x >= screen.x - kSlack && box.y >= screen.y - kSlack && box.xMax() <= screen.xMax() + kSlack &&
                    box.yMax() <= screen.yMax() + kSlack)
            << "expected " << where << " inside the screen";
        if (auto* t = dynamic_cast<engine::UiText*>(g)) {
            // A font size of 28 at a scale of 0.5 gives 14 pixels, which just passes.
            EXPECT_GE(t->fontSize * scale, kMinTextPixels) << "expected readable text at " << where;
            const engine::Vec2 need = t->preferredSize();
            // Wrapping texts are left out, as their width follows the box, and so are texts that
            // measure zero wide.
            if (!t->wordWrap && need.x > 0.0f) {
                ++measured;
                EXPECT_LE(need.x, box.width + 1.0f) << "expected \"" << t->text << "\" to fit its box at " << where;
            }
        }
    }
    // These two counts keep the loop from passing with nothing checked, for instance when no font
    // gives the texts a width.
    EXPECT_GT(graphics, 10) << "expected the scene's pictures and texts laid out in " << describe(c);
    EXPECT_GT(measured, 0) << "expected the texts measured with a font in " << describe(c);

    std::vector<std::pair<std::string, engine::RectF>> buttons;
    for (engine::UiButton* b : scene().findComponents<engine::UiButton>())
        if (auto* r = b->getComponent<engine::UiRect>()) buttons.emplace_back(pathOf(b->object()), r->rect());
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The thumb size is checked at 1280x720 only, on the shorter side of the button and in
        // pixels.
        if (c.screen.width == 1280 && c.screen.height == 720) {
            const engine::RectF& b = buttons[i].second;
            EXPECT_GE(std::min(b.width, b.height) * scale, kMinButtonPixels)
                << "expected " << buttons[i].first << " at least 48 px across at 1280x720";
        }
        // Starting at i + 1 takes each pair once and never a button with itself; the map scene's 6
        // buttons make 15 pairs.
        for (size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_FALSE(overlap(buttons[i].second, buttons[j].second))
                << "expected " << buttons[i].first << " and " << buttons[j].first << " apart in " << describe(c);
    }
}

// Four screens with five scenes and one extra locked map each make 24 cases.
std::vector<LayoutCase> cases() {
    std::vector<LayoutCase> out;
    for (Screen s : {Screen{2340, 1080}, Screen{1920, 1080}, Screen{1280, 720}, Screen{800, 480}}) {
        for (const char* name : {"HomeScene", "ChoosePlay", "LevelScene", "ChooseMapAndPlayerScene", "WeaponScene"})
            out.push_back({name, s, false});
        out.push_back({"ChooseMapAndPlayerScene", s, true});
    }
    return out;
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// describe() with its spaces will not do. The ending "_locked" tells the two map cases of a screen
// apart.
INSTANTIATE_TEST_SUITE_P(Screens, MenuLayoutTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             const LayoutCase& c = info.param;
                             return std::string(c.scene) + "_" + std::to_string(c.screen.width) + "x" +
                                    std::to_string(c.screen.height) + (c.lockedMap ? "_locked" : "");
                         });

}  // namespace
