// The animator shows its frames on the object's sprite renderer, through the frame sink the render
// layer installs; a sink of its own takes over.
#include <memory>
#include <string>
#include <vector>

#include "InputMediaSupport.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 16.0f;

std::string square(const char* colour) {
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4" fill=")") +
           colour + R"("/></svg>)";
}

class AnimatorSpriteTest : public mediatest::MediaFixture {
protected:
    void SetUp() override {
        MediaFixture::SetUp();
        registerRenderTypes();
        writeFile("sprites/red.svg", square("red"));
        writeFile("sprites/blue.svg", square("blue"));
        clip = std::make_unique<AnimationClip>();
        clip->frames = {"sprites/red.svg", "sprites/blue.svg", "sprites/none.svg"};
        clip->frameRate = 8.0f;
        SceneObject* o = Scene::active().createObject("Hero");
        renderer = o->addComponent<SpriteRenderer>();
        animator = o->addComponent<Animator>();
        animator->states.push_back(AnimatorState{"Walk", clip.get(), 1.0f});
    }
    void TearDown() override {
        Scene::resetAll();
        clip.reset();
        MediaFixture::TearDown();
    }
    std::string shown() const { return renderer->sprite ? renderer->sprite->path() : ""; }

    std::unique_ptr<AnimationClip> clip;
    SpriteRenderer* renderer = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorSpriteTest, FramesReachTheSpriteRendererOnTime) {
    std::vector<std::string> seen;
    Log::Capture log;
    for (int i = 0; i < 6; ++i) {
        frame(kFrame);
        seen.push_back(shown());
    }
    // 8 frames a second with frames of 1/16 s: each sprite stays two frames; the missing one shows nothing.
    const std::vector<std::string> want = {"sprites/red.svg", "sprites/blue.svg", "sprites/blue.svg", "", "", "sprites/red.svg"};
    EXPECT_EQ(seen, want) << "the renderer's sprite follows the clip";
    EXPECT_TRUE(log.contains(LogLevel::Error, "sprites/none.svg")) << "a missing frame sprite is logged";
}

TEST_F(AnimatorSpriteTest, AnAnimatorsOwnSinkTakesOver) {
    std::vector<int> frames;
    animator->setFrameSink([&](Animator&, const AnimationClip&, int f) { frames.push_back(f); });
    frame(kFrame);
    frame(kFrame);
    EXPECT_EQ(frames, (std::vector<int>{0, 1})) << "the sink gets every new frame";
    EXPECT_EQ(shown(), "") << "and the renderer is left alone";
}

}  // namespace

namespace {

TEST_F(AnimatorSpriteTest, EveryFrameIsLoadedWhenTheAnimatorStarts) {
    frame(kFrame);
    ASSERT_EQ(shown(), "sprites/red.svg") << "expected the first frame shown at the start";
    // Frames read at the start still show after their files are gone.
    std::filesystem::remove(std::filesystem::path(tempDir()) / "sprites/blue.svg");
    frame(kFrame);
    EXPECT_EQ(shown(), "sprites/blue.svg") << "expected the second frame loaded when the animator started";
}

}  // namespace
