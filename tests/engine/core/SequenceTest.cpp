/*
 * Tests coroutine sequences started on a component: when they resume, how the time scale affects
 * them, and what ends them. A test starts a sequence, drives frames by hand and reads the frame
 * numbers the sequence left in its component. Code before the first wait runs inside
 * startSequence, so one entry is already there before the next frame.
 */
#include "CoreFixture.h"

using namespace engine;
using namespace enginetest;

namespace {

class Waiter : public Component {
public:
    std::vector<long long> stepsAt;
    // May stay null; when set, the target must outlive the sequence, which writes through it after
    // the wait.
    bool* ranAfterWait = nullptr;

    Sequence waitThenMark(float seconds) {
        stepsAt.push_back(Time::frameCount());
        co_await WaitSeconds{seconds};
        stepsAt.push_back(Time::frameCount());
        if (ranAfterWait) *ranAfterWait = true;
    }
    Sequence everyFrame(int n) {
        for (int i = 0; i < n; ++i) {
            stepsAt.push_back(Time::frameCount());
            co_await WaitFrame{};
        }
    }
};

}  // namespace

TEST_F(CoreFixture, SequenceRunsAtOnceThenResumesAfterScaledSeconds) {
    auto* w = scene().createObject("W")->addComponent<Waiter>();
    frame(0.1f);  // frame 1
    // Starts at time 0.1, so the wait ends at 0.45: frame 4 (0.4) is too early, frame 5 (0.5) is
    // the first past it.
    w->startSequence(w->waitThenMark(0.35f));
    EXPECT_EQ(w->stepsAt.size(), 1u) << "runs up to its first wait inside the call";
    frames(3, 0.1f);  // frames 2..4: time 0.4 passes 0.1 + 0.35
    ASSERT_EQ(w->stepsAt.size(), 1u) << "not before 0.35 s have passed (time is 0.4 < 0.45)";
    frame(0.1f);  // frame 5, time 0.5
    ASSERT_EQ(w->stepsAt.size(), 2u);
    EXPECT_EQ(w->stepsAt[1], 5);
}

TEST_F(CoreFixture, SequenceHaltsWhileTimeScaleIsZero) {
    auto* w = scene().createObject("W")->addComponent<Waiter>();
    w->startSequence(w->everyFrame(10));
    Time::setTimeScale(0.0f);
    frames(5);
    EXPECT_EQ(w->stepsAt.size(), 1u) << "nothing resumes at time scale 0, frame waits included";
    auto* w2 = scene().createObject("W2")->addComponent<Waiter>();
    w2->startSequence(w2->waitThenMark(0.01f));
    frames(5);
    EXPECT_EQ(w2->stepsAt.size(), 1u) << "scaled time does not pass";
    Time::setTimeScale(1.0f);
    frame();
    EXPECT_EQ(w->stepsAt.size(), 2u) << "resumes once time runs again";
    EXPECT_EQ(w2->stepsAt.size(), 2u);
}

TEST_F(CoreFixture, SequenceNeverResumesAfterItsOwnerIsDestroyed) {
    SceneObject* o = scene().createObject("W");
    auto* w = o->addComponent<Waiter>();
    bool ran = false;
    // The flag lives in the test, so it can be read after the component is gone.
    w->ranAfterWait = &ran;
    w->startSequence(w->waitThenMark(0.05f));
    scene().destroy(o);
    frames(10);
    EXPECT_FALSE(ran) << "the owner was destroyed before the wait ended";
    EXPECT_EQ(scene().sequenceCount(), 0);
}

TEST_F(CoreFixture, StoppedSequenceDoesNotResume) {
    auto* w = scene().createObject("W")->addComponent<Waiter>();
    // 100 steps are far more than the frames run here, so the sequence cannot finish by itself.
    const SequenceId id = w->startSequence(w->everyFrame(100));
    frames(2);
    w->stopSequence(id);
    const size_t steps = w->stepsAt.size();
    frames(3);
    EXPECT_EQ(w->stepsAt.size(), steps);
}
