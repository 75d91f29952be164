// Every demo scene in the build order loads without a warning, carries a tooltip and the demo
// panel, and its "Halve" button halves every destructible sprite in it.
#include <map>

#include "SamplesFixture.h"
#include "engine/core/Log.h"
#include "toolkit/samples/Quarn_DemoGUI.h"
#include "toolkit/samples/Quarn_Tooltip.h"

using namespace samplestest;
using engine::InputEventType;
using engine::Vec2;

namespace {

class DemoSceneTest : public SamplesFixture, public ::testing::WithParamInterface<std::string> {};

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
    for (Quarn_DestructibleSprite* s : Quarn_DestructibleSprite::DestructibleSprites) widths[s] = s->AlphaWidth();
    ASSERT_FALSE(widths.empty()) << name << ": there is something to destroy";
    for (const auto& [sprite, width] : widths) ASSERT_GT(width, 1) << name << ": '" << sprite->object().name() << "' has alpha";

    const Vec2 halve(55.0f, 240.0f);
    Pointer(InputEventType::PointerMove, halve);
    Pointer(InputEventType::PointerDown, halve);
    frame(1.0f / 60.0f);
    Pointer(InputEventType::PointerUp, halve);
    frame(1.0f / 60.0f);
    for (const auto& [sprite, width] : widths)
        EXPECT_EQ(sprite->AlphaWidth(), width / 2) << name << ": '" << sprite->object().name() << "' was halved";
    frames(30, 1.0f / 60.0f);
    EXPECT_EQ(log.count(engine::LogLevel::Warning) + log.count(engine::LogLevel::Error), 0) << name << ":\n" << Problems(log);
}

INSTANTIATE_TEST_SUITE_P(BuildOrder, DemoSceneTest, ::testing::ValuesIn(Quarn_DemoGUI::BuildOrder()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
