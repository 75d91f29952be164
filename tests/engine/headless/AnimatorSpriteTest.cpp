// The animator shows its frames on the object's sprite renderer, through the frame sink the render
// layer installs; a sink of its own takes over.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "InputMediaSupport.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/data/AssetStore.h"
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

TEST_F(AnimatorSpriteTest, EveryFrameIsLoadedSoonAfterTheAnimatorStarts) {
    frame(kFrame);
    ASSERT_EQ(shown(), "sprites/red.svg") << "expected the first frame shown at the start";
    EXPECT_EQ(Animator::pendingFramePreloads(), 0u) << "three small frames fit one frame's budget";
    // Frames read already still show after their files are gone.
    std::filesystem::remove(std::filesystem::path(tempDir()) / "sprites/blue.svg");
    frame(kFrame);
    EXPECT_EQ(shown(), "sprites/blue.svg") << "expected the second frame loaded before it was shown";
}

TEST_F(AnimatorSpriteTest, StartingAnimatorsQueueEachFrameOnceAndTheQueueIsReadiedAFewMillisecondsAFrame) {
    // Two more animators: one on the same clip, one on a clip sharing a frame with it.
    AnimationClip other;
    other.frames = {"sprites/blue.svg", "sprites/green.svg", "sprites/white.svg"};
    for (AnimationClip* c : {clip.get(), &other}) {
        SceneObject* o = Scene::active().createObject("Extra");
        o->addComponent<SpriteRenderer>();
        o->addComponent<Animator>()->states.push_back(AnimatorState{"Idle", c, 1.0f});
    }
    // Each frame takes 2 ms to ready: a frame's budget of 3 ms holds one or two of them.
    std::vector<std::string> readied;
    Animator::setDefaultFramePreloader([&](const std::string& path) {
        readied.push_back(path);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
    frame(kFrame);
    EXPECT_GE(readied.size(), 1u) << "expected at least one frame readied in the first frame";
    EXPECT_LE(readied.size(), 2u) << "expected the rest left for later frames";
    for (int i = 0; i < 5; ++i) frame(kFrame);
    std::vector<std::string> sorted = readied;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"sprites/blue.svg", "sprites/green.svg", "sprites/none.svg",
                                                "sprites/red.svg", "sprites/white.svg"}))
        << "expected every frame of every clip readied once";
    EXPECT_EQ(Animator::pendingFramePreloads(), 0u);

    // Clearing the asset cache forgets what was queued: a new animator queues its frames again.
    AssetStore::clearCache();
    readied.clear();
    SceneObject* late = Scene::active().createObject("Late");
    late->addComponent<SpriteRenderer>();
    late->addComponent<Animator>()->states.push_back(AnimatorState{"Idle", &other, 1.0f});
    for (int i = 0; i < 3; ++i) frame(kFrame);
    EXPECT_EQ(readied.size(), 3u) << "expected the late animator's three frames readied again";
}

}  // namespace
