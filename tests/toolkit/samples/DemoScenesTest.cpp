// Every demo scene in the build order loads without a warning, carries a tooltip and the demo
// panel, draws its destructible sprites with crisp edges, its "Halve" button halves every
// destructible sprite in it, and its ground reaches both sides of the view from 4:3 to 21:9.
#include <map>

#include "SamplesFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/samples/Quarn_Water.h"
#include "toolkit/samples/Quarn_DemoGUI.h"
#include "toolkit/samples/Quarn_Tooltip.h"

using namespace samplestest;
using engine::InputEventType;
using engine::Vec2;

namespace {

class DemoSceneTest : public SamplesFixture, public ::testing::WithParamInterface<std::string> {};

// Joins the captured lines above Info level, one per row, so a failed count also shows which
// messages caused it.
std::string Problems(const engine::Log::Capture& log) {
    std::string out;
    for (const auto& line : log.lines())
        if (line.level != engine::LogLevel::Info) out += line.text + "\n";
    return out;
}

}  // namespace

TEST_P(DemoSceneTest, LoadsCleanlyWithTooltipAndPanelAndHalvesItsSprites) {
    const std::string& name = GetParam();
    engine::Log::Capture log;
    ASSERT_TRUE(scene().loadNow(name)) << name << " loads";
    frames(3, 1.0f / 60.0f);

    const auto tooltips = scene().findComponents<Quarn_Tooltip>();
    ASSERT_EQ(tooltips.size(), 1u) << name << ": one tooltip";
    EXPECT_FALSE(tooltips.front()->Top.empty()) << name << ": the tooltip says what to do";
    EXPECT_EQ(scene().findComponents<Quarn_DemoGUI>().size(), 1u) << name << ": one demo panel";

    std::map<Quarn_DestructibleSprite*, int> widths;
    // The widths are noted before the button is pressed, keyed by sprite, because the halving
    // check afterwards needs the old value of each.
    for (Quarn_DestructibleSprite* s : Quarn_DestructibleSprite::DestructibleSprites) widths[s] = s->AlphaWidth();
    ASSERT_FALSE(widths.empty()) << name << ": there is something to destroy";
    // A width of 1 or 0 would halve to 0, which says nothing about the button, so the test stops
    // here for such a sprite.
    for (const auto& [sprite, width] : widths) ASSERT_GT(width, 1) << name << ": '" << sprite->object().name() << "' has alpha";
    for (const auto& [sprite, width] : widths)
        EXPECT_GE(sprite->Sharpness, 3.0f) << name << ": '" << sprite->object().name() << "' draws crisp crater rims";

    const Vec2 halve(55.0f, 240.0f);
    // The pointer first moves onto the button, then press and release are handled in separate
    // frames, so the panel sees a complete click at that position.
    Pointer(InputEventType::PointerMove, halve);
    Pointer(InputEventType::PointerDown, halve);
    frame(1.0f / 60.0f);
    Pointer(InputEventType::PointerUp, halve);
    frame(1.0f / 60.0f);
    // Integer division rounds down, so a sprite 25 pixels wide is expected to end at 12.
    for (const auto& [sprite, width] : widths)
        EXPECT_EQ(sprite->AlphaWidth(), width / 2) << name << ": '" << sprite->object().name() << "' was halved";
    // Half a second more runs before the log is counted, so warnings that appear only after the
    // halving are caught too.
    frames(30, 1.0f / 60.0f);
    EXPECT_EQ(log.count(engine::LogLevel::Warning) + log.count(engine::LogLevel::Error), 0) << name << ":\n" << Problems(log);
}

TEST_P(DemoSceneTest, GroundThatMeetsTheBottomEdgeSpansTheWholeViewFrom4To3To21To9) {
    const std::string& name = GetParam();
    // The track lies on a backdrop of its own grass colour, and the camera follows the car.
    if (name == "DemoCar") GTEST_SKIP() << "the car's view moves over a backdrop of the track's colour";
    ASSERT_TRUE(scene().loadNow(name)) << name << " loads";
    frames(2, 1.0f / 60.0f);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr) << name << ": a main camera";
    const engine::Vec3 at = camera->object().transform().position();

    // Horizontal spans of art at a height: sprites by their drawn corners, seas by their waves.
    auto covered = [&](float x, float y) {
        for (engine::SpriteRenderer* r : scene().findComponents<engine::SpriteRenderer>()) {
            engine::Vec3 c[4];
            if (!r->object().activeInHierarchy() || !r->worldCorners(c)) continue;
            float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
            // The box around the four corners stands in for the sprite, so a rotated sprite covers
            // its whole upright bounding box, and transparent pixels count as covered.
            for (const engine::Vec3& p : c) {
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            }
            if (x >= x0 && x <= x1 && y >= y0 && y <= y1) return true;
        }
        for (Quarn_Water* w : scene().findComponents<Quarn_Water>()) {
            const engine::Vec3 p = w->object().transform().position();
            // The waves are centred on the object, so half their total width lies on each side. A
            // sea counts as filling everything below its own height, with no lower limit.
            const float half = w->WaveWidth * static_cast<float>(w->WaveCount) * 0.5f;
            if (x >= p.x - half && x <= p.x + half && y <= p.y) return true;
        }
        return false;
    };
    for (const float aspect : {4.0f / 3.0f, 21.0f / 9.0f}) {
        // The view width is worked out from the camera's half height, so no window has to be
        // resized: a size of 5 at 4:3 reaches 6.67 to each side.
        const float halfWidth = camera->orthographicSize * aspect;
        const float y = at.y - camera->orthographicSize + 0.05f;
        int hits = 0;
        std::string gaps;
        for (int i = 0; i <= 40; ++i) {
            // The 41 samples run from 0.02 inside the left edge to 0.02 inside the right one. With
            // a half width of 6.67 they lie about 0.33 apart, so a narrower gap can slip between
            // two.
            const float x = at.x - halfWidth + 0.02f + (2.0f * halfWidth - 0.04f) * static_cast<float>(i) / 40.0f;
            if (covered(x, y))
                ++hits;
            else
                gaps += " " + std::to_string(x);
        }
        // Scenes with no art at the bottom edge pass; once one sample is covered, all 41 must be.
        if (hits > 0) {
            EXPECT_EQ(hits, 41) << name << " at aspect " << aspect << ": the ground stops short of the view at x =" << gaps;
        }
    }
}

// The scene name becomes part of the test name, so names in the build order must be unique and
// made of letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(BuildOrder, DemoSceneTest, ::testing::ValuesIn(Quarn_DemoGUI::BuildOrder()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
