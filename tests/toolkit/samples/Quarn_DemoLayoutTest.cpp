// The demo panel, the captions and the frame-rate label keep their proportions at every window
// size from 4:3 to 21:9 and never overlap one another, and every demo scene's captions stay short
// enough to leave the play area free.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "SamplesFixture.h"
#include "engine/data/SceneFile.h"
#include "engine/render/Display.h"
#include "toolkit/samples/Quarn_DemoGUI.h"
#include "toolkit/samples/Quarn_Tooltip.h"

using namespace samplestest;
using engine::RectF;
using engine::TextAnchor;

namespace {

// Checks the layout of the demo interface by resizing the display, asking the panel and tooltip
// code for their rectangles, and comparing these as plain geometry. Nothing is drawn: text sizes
// come from MeasureText, and Placed turns a size into a window rectangle. The display size is
// shared state that scales buttons and texts, so a measurement holds only for the size set just
// before it. The last test reads the captions from the scene files themselves, so a longer caption
// in a scene can make it fail.
struct WindowSize {
    int width, height;
};

// Phone landscape, desktop, small window, 4:3 and 21:9.
const std::vector<WindowSize> kSizes = {{2340, 1080}, {1280, 720}, {800, 480}, {1024, 768}, {2560, 1080}};

bool Overlap(const RectF& a, const RectF& b) {
    // The comparisons are strict, so rectangles that merely touch do not overlap: spans 0 to 10
    // and 10 to 20 fail at 10 < 10.
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

std::string Str(const RectF& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}

/// Where DrawText puts a text of this size in its rectangle (window coordinates, y down).
RectF Placed(engine::Vec2 size, TextAnchor anchor, float offset) {
    // The anchor's column and row pick the edge the text is held against: 0 is left or top, 1 the
    // middle, otherwise right or bottom. In an area 300 wide, a text 100 wide starts 0, 100 or 200
    // in.
    const RectF area = Quarn_Tooltip::TextRect(anchor, offset);
    const int col = engine::anchorColumn(anchor), row = engine::anchorRow(anchor);
    const float x = col == 0 ? area.x : col == 1 ? area.x + (area.width - size.x) * 0.5f : area.xMax() - size.x;
    const float y = row == 0 ? area.y : row == 1 ? area.y + (area.height - size.y) * 0.5f : area.yMax() - size.y;
    return {x, y, size.x, size.y};
}

class DemoLayoutTest : public SamplesFixture {
protected:
    void TearDown() override {
        // The size set by a test would otherwise outlast it, and tests that click at fixed
        // positions need 1280 x 720 back.
        engine::Display::resize(1280, 720);
        SamplesFixture::TearDown();
    }
};

}  // namespace

TEST_F(DemoLayoutTest, PanelAndTextsGrowWithTheWindowLikeTheGameInterface) {
    engine::Display::resize(1280, 720);
    EXPECT_FLOAT_EQ(Quarn_Tooltip::UiScale(), 1.0f) << "the reference window keeps the panel's own pixel sizes";
    const RectF reference = Quarn_DemoGUI::ButtonRect(3);
    EXPECT_EQ(reference, (RectF{5.0f, 215.0f, 100.0f, 50.0f})) << "\"Halve\" at the reference size, got " << Str(reference);

    for (const WindowSize& size : kSizes) {
        engine::Display::resize(size.width, size.height);
        const std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);
        const float s = Quarn_Tooltip::UiScale();
        // Like the game's canvas: between the width ratio and the height ratio.
        const float sw = size.width / 1280.0f, sh = size.height / 720.0f;
        // At 1024 x 768 the ratios are 0.8 and about 1.067, and the scale must lie between them.
        // The small tolerance matters where both ratios are equal, as at 1280 x 720, and only
        // rounding could separate them.
        EXPECT_GE(s, std::min(sw, sh) - 1e-4f) << at << ": the scale is at least the smaller ratio";
        EXPECT_LE(s, std::max(sw, sh) + 1e-4f) << at << ": the scale is at most the larger ratio";
        const RectF button = Quarn_DemoGUI::ButtonRect(0);
        // At the reference size this is 50 / 720, about 0.069, near the middle of the allowed
        // band. In a window 768 high the button must be taller than 42.24 pixels and shorter than
        // 65.28.
        const float share = button.height / static_cast<float>(size.height);
        EXPECT_GT(share, 0.055f) << at << ": a button keeps a readable share of the window height";
        EXPECT_LT(share, 0.085f) << at << ": a button does not swell beyond its share";
        for (int i = 0; i + 1 < 4; ++i)
            EXPECT_FALSE(Overlap(Quarn_DemoGUI::ButtonRect(i), Quarn_DemoGUI::ButtonRect(i + 1)))
                << at << ": buttons " << i << " and " << i + 1 << " stay apart";
        // "Halve" is the lowest of the four buttons, so its bottom edge stands for the whole
        // panel. At the reference size that is 265 against a limit of 360.
        EXPECT_LE(Quarn_DemoGUI::ButtonRect(3).yMax(), size.height * 0.5f) << at << ": the panel fits the upper half";
    }
}

TEST_F(DemoLayoutTest, TheFrameRateAndCaptionsNeverOverlapThePanelOrEachOther) {
    // Long enough to wrap at every size, so its lines span the whole width they are given.
    const std::string top = "Drag across the tower, the crate or the pillar to slice it, then drag again across the "
                            "pieces to cut them smaller still, and watch every piece fall away on its own";
    // Three digits make the label wider than the one- or two-digit rates, leaving less room beside
    // the caption.
    const std::string fps = "FPS: 888";
    for (const WindowSize& size : kSizes) {
        engine::Display::resize(size.width, size.height);
        const std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);
        const engine::Vec2 fpsSize = Quarn_Tooltip::MeasureText(fps, TextAnchor::UpperLeft, 15.0f);
        // Without a usable text size the overlap checks below would prove little, so the test
        // stops here.
        ASSERT_GT(fpsSize.x, 0.0f) << "a font is found to measure text with";
        const RectF fpsRect = Placed(fpsSize, TextAnchor::UpperLeft, 15.0f);
        // Measuring and placing must use the same anchor and offset, since the available width,
        // and with it the wrapping, can depend on them.
        const RectF topRect = Placed(Quarn_Tooltip::MeasureText(top, TextAnchor::UpperCenter, 15.0f),
                                     TextAnchor::UpperCenter, 15.0f);
        const RectF bottomRect = Placed(Quarn_Tooltip::MeasureText(top, TextAnchor::LowerCenter, 15.0f),
                                        TextAnchor::LowerCenter, 15.0f);
        EXPECT_GE(fpsSize.y, 13.0f) << at << ": the frame rate stays readable";
        EXPECT_FALSE(Overlap(fpsRect, topRect)) << at << ": frame rate " << Str(fpsRect) << " and caption " << Str(topRect);
        EXPECT_FALSE(Overlap(topRect, bottomRect)) << at << ": the two captions stay apart";
        for (int i = 0; i < 4; ++i) {
            const RectF button = Quarn_DemoGUI::ButtonRect(i);
            EXPECT_FALSE(Overlap(fpsRect, button)) << at << ": frame rate " << Str(fpsRect) << " over button " << Str(button);
            EXPECT_FALSE(Overlap(topRect, button)) << at << ": top caption " << Str(topRect) << " over button " << Str(button);
            EXPECT_FALSE(Overlap(bottomRect, button)) << at << ": bottom caption over button " << Str(button);
        }
    }
}

TEST_F(DemoLayoutTest, EveryDemoCaptionTakesOneLineAtEverySize) {
    for (const std::string& name : Quarn_DemoGUI::BuildOrder()) {
        const auto doc = engine::SceneFile::readJson("scenes/" + name + ".json");
        ASSERT_TRUE(doc.has_value()) << name << " is readable";
        std::vector<std::string> captions;
        // A missing component list counts as empty, and a missing caption is kept as an empty
        // string. Each tooltip therefore adds exactly two entries, and the count of 2 below means
        // one tooltip per scene.
        for (const auto& object : (*doc)["objects"])
            for (const auto& component : object.value("components", engine::Json::array()))
                if (component.value("type", "") == "Quarn_Tooltip")
                    for (const char* key : {"Top", "Bottom"}) captions.push_back(component.value(key, ""));
        ASSERT_EQ(captions.size(), 2u) << name << ": a top and a bottom caption";
        for (const WindowSize& size : kSizes) {
            engine::Display::resize(size.width, size.height);
            // The height of a single line is measured again after each resize, as the text scales
            // with the window. The letters reach above and below the middle of the line.
            const float line = Quarn_Tooltip::MeasureText("Ag", TextAnchor::UpperCenter, 15.0f).y;
            for (const std::string& caption : captions) {
                const engine::Vec2 m = Quarn_Tooltip::MeasureText(caption, TextAnchor::UpperCenter, 15.0f);
                // Half a line of slack absorbs small differences in height but still catches a
                // wrap: with a line of 20 the limit is 30, while two lines take about 40.
                EXPECT_LE(m.y, line * 1.5f) << name << " at " << size.width << "x" << size.height
                                            << ": one line, so the play area stays free: \"" << caption << "\"";
            }
        }
    }
}
