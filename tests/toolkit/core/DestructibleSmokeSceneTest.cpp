// The destructible smoke scene loads headless without warnings, and its explosions cut holes
// into the slab on the first frame.
#include "ToolkitCoreFixture.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

using namespace toolkittest;

namespace {

class DestructibleSmokeSceneTest : public ToolkitCoreFixture {};

}  // namespace

TEST_F(DestructibleSmokeSceneTest, LoadsCleanlyAndTheBlastsCutHoles) {
    // The capture has to start before the load, so that messages logged while the scene loads are
    // counted as well.
    engine::Log::Capture log;
    ASSERT_TRUE(scene().loadNow("DestructibleSmoke")) << "the scene file loads";
    engine::SceneObject* slab = scene().find("Slab");
    ASSERT_NE(slab, nullptr) << "the slab object";
    auto* d = slab->getComponent<Quarn_DestructibleSprite>();
    ASSERT_NE(d, nullptr) << "the slab is a destructible sprite";
    EXPECT_EQ(slab->getComponent<engine::SpriteRenderer>()->sharedMaterial(), Quarn_DestructibleSprite::DefaultMaterial())
        << "the slab draws with the alpha-masked material";

    // A destructible sprite takes its alpha on its first frame tick rather than at load, so the
    // sizes and counts below mean nothing until a frame has run.
    frame();
    ASSERT_GT(d->AlphaWidth(), 0) << "the slab took its alpha from its sprite";
    EXPECT_GT(d->OriginalSolidPixelCount(), 0) << "the slab is mostly solid";
    EXPECT_LT(d->SolidPixelCount(), d->OriginalSolidPixelCount()) << "the blasts removed pixels";
    // The look-up takes a world position, not a pixel, so this point has to follow the slab and
    // the left blast if either is moved in the scene.
    EXPECT_EQ(d->GetAlpha(engine::Vec2(-2.6f, 0.4f)), 0) << "the left blast's centre is a hole";
    EXPECT_GT(d->GetAlpha(engine::Vec2(0.0f, -1.5f)), 200) << "away from the blasts the slab stays solid";
    const engine::PropertyBlock& block = slab->getComponent<engine::SpriteRenderer>()->propertyBlock();
    EXPECT_EQ(block.getTexture("_AlphaTex"), d->AlphaTex()) << "the hole reaches the renderer";
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0) << "no warnings";
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << "no errors";
    // The two counts above give only numbers; this loop prints the text of each offending line and
    // fails on other levels besides Info too.
    for (const auto& line : log.lines())
        if (line.level != engine::LogLevel::Info) ADD_FAILURE() << "logged: " << line.text;
}
