// The animator: states by name, frames shown on time, events fired in the frame that reaches them
// (once per pass of a loop), state changes from event handlers, clips and animators from data.
#include <memory>
#include <string>
#include <vector>

#include "InputMediaSupport.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/data/TypeRegistry.h"

namespace {

using namespace engine;

// 4 frames at 8 per second: a pass lasts 0.5 s, 8 frames of 1/16 s (exact in binary).
constexpr float kFrame = 1.0f / 16.0f;

/// Receives animation events and writes down the frame and argument of each.
class AnimListener : public Component {
public:
    // Arguments are kept as text so that calls with an int, a float, a string or no value fit in
    // one list. The defaulted equality lets a test compare the entire list, order included, in one
    // check.
    struct Call {
        std::string what;
        long long frame;
        std::string value;
        friend bool operator==(const Call&, const Call&) = default;
    };
    std::vector<Call> calls;
    // The state that Switch asks for. It is read when the event fires, so a test sets it before
    // running the frame.
    std::string switchTo;

    // The names given here are what AnimationEvent::function is matched against, so an event
    // string such as "Hit" has to agree with them exactly.
    static void describe(TypeBuilder<AnimListener>& t) {
        t.operation("Hit", &AnimListener::Hit);
        t.operation("Scale", &AnimListener::Scale);
        t.operation("Say", &AnimListener::Say);
        t.operation("Ping", &AnimListener::Ping);
        t.operation("Switch", &AnimListener::Switch);
    }
    void Hit(int n) { calls.push_back({"Hit", Time::frameCount(), std::to_string(n)}); }
    // std::to_string writes a float with six decimals, so 3 is recorded as "3.000000". Expected
    // values are built with the same call rather than typed by hand.
    void Scale(float f) { calls.push_back({"Scale", Time::frameCount(), std::to_string(f)}); }
    void Say(const std::string& s) { calls.push_back({"Say", Time::frameCount(), s}); }
    void Ping() { calls.push_back({"Ping", Time::frameCount(), ""}); }
    // Calls back into the animator while it is still delivering events, which is the case the
    // state switching test needs. The call is recorded first, so it shows up whatever play() does.
    void Switch() {
        calls.push_back({"Switch", Time::frameCount(), switchTo});
        getComponent<Animator>()->play(switchTo);
    }
    // Gives one entry per call, not per distinct frame: three calls in frame 1 come back as {1, 1,
    // 1}. That is how the tests tell several passes within one frame from a single one.
    std::vector<long long> framesOf(const std::string& what) const {
        std::vector<long long> out;
        for (const Call& c : calls)
            if (c.what == what) out.push_back(c.frame);
        return out;
    }
};

/// Plays one state every frame tick, as game code that asks for its idle pose each frame does.
class KeepPlaying : public Component {
public:
    std::string state;

protected:
    // Looks the animator up on its own object, so it has to sit beside an Animator.
    void OnTick() override { getComponent<Animator>()->play(state); }
};

// Leaves the argument kind at its default. Tests that want an argument set both the kind and the
// matching value field on the result.
AnimationEvent eventAt(float time, std::string function) {
    AnimationEvent e;
    e.time = time;
    e.function = std::move(function);
    return e;
}

class AnimatorTest : public mediatest::MediaFixture {
protected:
    void SetUp() override {
        MediaFixture::SetUp();
        // The registered name differs from the class name. Scene files have to use
        // "AnimTestListener" as the component type.
        TypeRegistry::instance().add<AnimListener>("AnimTestListener");
        object = Scene::active().createObject("Hero");
    }
    // The scene goes first because its animators hold plain pointers to the clips. Clearing the
    // clips earlier would leave live components pointing at freed memory.
    void TearDown() override {
        Scene::resetAll();
        clips.clear();
        MediaFixture::TearDown();
    }
    // Builds the four-frame, 0.5 s clip that the timing sums in this file rely on. The fixture
    // owns the clip, so the returned pointer is valid until TearDown.
    AnimationClip* makeClip(bool loop, std::vector<AnimationEvent> events) {
        auto c = std::make_unique<AnimationClip>();
        c->frames = {"f0.png", "f1.png", "f2.png", "f3.png"};
        c->frameRate = 8.0f;
        c->loop = loop;
        c->events = std::move(events);
        // Runs after the frames, rate, loop flag and events are all set, so it works on the
        // complete clip.
        c->normalise();
        clips.push_back(std::move(c));
        return clips.back().get();
    }
    /// An animator with the given states, and a listener beside it (added first, so it ticks first).
    Animator* animate(std::vector<std::pair<std::string, AnimationClip*>> states) {
        listener = object->addComponent<AnimListener>();
        auto* a = object->addComponent<Animator>();
        // States keep the order of the list. This matters because the first one plays when no
        // default is named.
        for (auto& [name, clip] : states) a->states.push_back(AnimatorState{name, clip, 1.0f});
        return a;
    }
    // The scene owns the object and the listener. After Scene::resetAll() both pointers are stale
    // and must be set again before use.
    SceneObject* object = nullptr;
    AnimListener* listener = nullptr;
    // Holding the clips through unique_ptr keeps their addresses fixed when the vector grows, so
    // pointers already handed to states stay good as a test makes further clips.
    std::vector<std::unique_ptr<AnimationClip>> clips;
};

TEST_F(AnimatorTest, AnEventFiresInTheFrameThatReachesItOncePerPass) {
    AnimationEvent hit = eventAt(0.2f, "Hit");
    hit.argument = AnimationEvent::Argument::Int;
    hit.intValue = 2;
    animate({{"Walk", makeClip(true, {hit})}});
    // 24 frames of 1/16 s make 1.5 s, exactly three passes of the clip, hence three firings.
    for (int i = 0; i < 24; ++i) frame(kFrame);
    // Frame k covers [(k-1)/16, k/16): 0.2 s is in frame 4, then every 8 frames.
    EXPECT_EQ(listener->framesOf("Hit"), (std::vector<long long>{4, 12, 20})) << "once per pass, in the crossing frame";
    // An assertion rather than an expectation, because the next line reads calls[0] and would go
    // out of bounds on an empty list.
    ASSERT_FALSE(listener->calls.empty()) << "the event was received";
    EXPECT_EQ(listener->calls[0].value, "2") << "with its argument";
}

TEST_F(AnimatorTest, EventsAtTheEdgesOfAPassAndLongFrames) {
    // One row per event time and step length. The want list repeats a frame number when the event
    // fires more than once in that frame.
    struct Case {
        float time;
        float step;
        int frames;
        std::vector<long long> want;
    };
    // In the long-frame rows a single step covers 1.25 s, or 2.5 passes. An event at 0.2 s is due
    // at 0.2, 0.7 and 1.2 s, all inside the step. One at 0.3 s is due at 0.3, 0.8 and 1.3 s, and
    // the last of these lies beyond it.
    const Case cases[] = {
        {0.0f, kFrame, 17, {1, 9, 17}},  // the start of each pass, in the frame that begins it
        {0.5f, kFrame, 24, {8, 16, 24}}, // the end of each pass, in the frame that reaches it
        {0.2f, 1.25f, 1, {1, 1, 1}},     // one frame spanning two and a half passes
        {0.3f, 1.25f, 1, {1, 1}},        // ... the third pass stops short of 0.3
    };
    for (const Case& c : cases) {
        // Each row needs a fresh scene, since the wanted frame numbers count from 1 every time.
        // The reset also destroys the fixture's object, so a new one is made before animate() adds
        // components to it.
        Scene::resetAll();
        object = Scene::active().createObject("Hero");
        animate({{"Loop", makeClip(true, {eventAt(c.time, "Ping")})}});
        for (int i = 0; i < c.frames; ++i) frame(c.step);
        EXPECT_EQ(listener->framesOf("Ping"), c.want) << "event at " << c.time << " s with steps of " << c.step;
    }
}

TEST_F(AnimatorTest, ANonLoopingClipFiresOnceAndHoldsItsLastFrame) {
    // 0.45 s lies in frame 8, which covers 0.4375 to 0.5 s, and 0.5 s is where that frame ends.
    // Both events are therefore expected in frame 8, although one of them sits exactly on the
    // clip's end.
    Animator* a = animate({{"Die", makeClip(false, {eventAt(0.45f, "Ping"), eventAt(0.5f, "Hit")})}});
    // 20 frames are 1.25 s. Divided by the clip's 0.5 s this gives the normalised time of 2.5
    // checked below, and it leaves ample time for a wrongly repeated event to show up.
    for (int i = 0; i < 20; ++i) frame(kFrame);
    EXPECT_EQ(listener->framesOf("Ping"), (std::vector<long long>{8})) << "fired once";
    EXPECT_EQ(listener->framesOf("Hit"), (std::vector<long long>{8})) << "an event at the very end fires once too";
    EXPECT_EQ(a->currentFrame(), 3) << "the last frame stays";
    EXPECT_FLOAT_EQ(a->normalizedTime(), 2.5f) << "normalised time goes on past the end";
}

TEST_F(AnimatorTest, PlayingTheSameStateContinuesAndAnotherRestarts) {
    // Only Walk has an event, placed at time 0, so a recorded Ping proves that Walk really began
    // at its start.
    Animator* a = animate({{"Idle", makeClip(true, {})}, {"Walk", makeClip(true, {eventAt(0.0f, "Ping")})}});
    frame(kFrame);
    EXPECT_EQ(a->currentState(), "Idle") << "the first state plays when no default is named";
    frame(kFrame);
    frame(kFrame);
    // Asked for after three frames, when a restart would drop the state time from 3/16 s to 0.
    a->play("Idle");
    EXPECT_FLOAT_EQ(a->stateTime(), 3 * kFrame) << "the same state carries on";
    a->play("Walk");
    EXPECT_EQ(a->currentState(), "Walk") << "switched";
    EXPECT_FLOAT_EQ(a->stateTime(), 0.0f) << "another state starts from its beginning";
    EXPECT_EQ(a->currentFrame(), 0) << "at its first frame";
    // This is the fourth frame overall. The play("Walk") call did not fire the event at time 0
    // itself; it waits for this step.
    frame(kFrame);
    EXPECT_EQ(listener->framesOf("Ping"), (std::vector<long long>{4})) << "its start event fires on its first step";
    // Capturing starts right before the call under test, so the warning found below can come from
    // nowhere else.
    Log::Capture log;
    a->play("Fly");
    EXPECT_EQ(a->currentState(), "Walk") << "an unknown state changes nothing";
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Fly")) << "and is logged";
}

TEST_F(AnimatorTest, AskingForTheCurrentStateEveryTickLetsItRun) {
    Animator* a = animate({{"Idle", makeClip(true, {eventAt(0.2f, "Ping")})}});
    // If play() restarted the current state, the clip would be sent back to its start every tick,
    // and neither frame 1 nor the event at 0.2 s would be reached.
    object->addComponent<KeepPlaying>()->state = "Idle";
    std::vector<int> shown;
    // The sink is told about changes of the shown frame. A clip frame lasts 1/8 s, or two ticks,
    // so of the ten ticks just 1, 2, 4, 6, 8 and 10 report something: 0, 1, 2, 3, 0, 1.
    a->setFrameSink([&](Animator&, const AnimationClip&, int f) { shown.push_back(f); });
    for (int i = 0; i < 10; ++i) frame(kFrame);
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 0, 1})) << "each frame shown once, on time, looping";
    EXPECT_EQ(listener->framesOf("Ping"), (std::vector<long long>{4})) << "events still fire";
}

TEST_F(AnimatorTest, AHandlerThatSwitchesStateEndsTheOldClipsEvents) {
    // Both Shoot events lie within the first frame of 0.0625 s. The animator therefore already has
    // Ping due when the Switch handler changes the state, and has to drop it.
    Animator* a = animate({{"Shoot", makeClip(true, {eventAt(0.01f, "Switch"), eventAt(0.02f, "Ping")})},
                           {"Idle", makeClip(true, {eventAt(0.0f, "Hit")})}});
    listener->switchTo = "Idle";
    frame(kFrame);
    EXPECT_EQ(a->currentState(), "Idle") << "the handler switched state";
    EXPECT_TRUE(listener->framesOf("Ping").empty()) << "the old clip's later event does not fire";
    // What was left of the frame after the switch is not handed to the new state, so Idle's event
    // at time 0 is still to come.
    EXPECT_FLOAT_EQ(a->stateTime(), 0.0f) << "the new state has not advanced yet";
    frame(kFrame);
    EXPECT_EQ(listener->framesOf("Hit"), (std::vector<long long>{2})) << "the new state's events fire from the next frame";
}

TEST_F(AnimatorTest, ArgumentsAreGivenInTheTypeTheOperationTakes) {
    // The event carries an int but Scale takes a float, so 3 has to arrive as 3.0.
    AnimationEvent intToFloat = eventAt(0.01f, "Scale");
    intToFloat.argument = AnimationEvent::Argument::Int;
    intToFloat.intValue = 3;
    // The opposite direction: 2.5 reaches the int parameter as 2, with the fraction cut off.
    AnimationEvent floatToInt = eventAt(0.02f, "Hit");
    floatToInt.argument = AnimationEvent::Argument::Float;
    floatToInt.floatValue = 2.5f;
    // No argument is given although Hit takes an int. The operation is still called, with 0.
    AnimationEvent none = eventAt(0.03f, "Hit");
    AnimationEvent text = eventAt(0.04f, "Say");
    text.argument = AnimationEvent::Argument::String;
    text.stringValue = "ouch";
    // All five events lie below 0.0625 s, so one frame delivers them in time order. The listener
    // has no operation called "Nobody", which makes that one the event without a receiver.
    animate({{"A", makeClip(true, {intToFloat, floatToInt, none, text, eventAt(0.05f, "Nobody")})}});
    Log::Capture log;
    for (int i = 0; i < 9; ++i) frame(kFrame);  // two passes begin: frames 1 and 9
    const std::vector<AnimListener::Call> want = {
        {"Scale", 1, std::to_string(3.0f)}, {"Hit", 1, "2"}, {"Hit", 1, "0"}, {"Say", 1, "ouch"},
        {"Scale", 9, std::to_string(3.0f)}, {"Hit", 9, "2"}, {"Hit", 9, "0"}, {"Say", 9, "ouch"}};
    EXPECT_EQ(listener->calls, want) << "each operation got a value of its own type, once per pass";
    // The count of 1 covers the converted and the absent arguments too: none of them may log a
    // warning of its own.
    EXPECT_EQ(log.count(LogLevel::Warning), 1) << "an event without a receiver is reported once, not every pass";
}

TEST_F(AnimatorTest, ItHaltsWhileTheTimeScaleIsZero) {
    // The event at 0.1 s needs two running frames, because the first ends at 0.0625 s and the
    // second at 0.125 s.
    Animator* a = animate({{"A", makeClip(true, {eventAt(0.1f, "Ping")})}});
    frame(kFrame);
    Time::setTimeScale(0.0f);
    // The frame counter goes on while the scale is 0. These are frames 2 to 6, so the second
    // running frame is number 7.
    for (int i = 0; i < 5; ++i) frame(kFrame);
    EXPECT_FLOAT_EQ(a->stateTime(), kFrame) << "no time passes at scale 0";
    EXPECT_TRUE(listener->calls.empty()) << "no events while halted";
    Time::setTimeScale(1.0f);
    frame(kFrame);
    EXPECT_EQ(listener->framesOf("Ping"), (std::vector<long long>{7})) << "it resumes where it stood";
}

TEST_F(AnimatorTest, ClipsAndAnimatorsLoadFromData) {
    // The events are written out of order, with one far past the end and one lacking a time, so
    // that sorting, clamping and skipping are all needed to get the list checked below.
    writeFile("anim/walk.json", R"({"frames": ["sprites/w0.png", "sprites/w1.png", "sprites/w2.png"],
        "frameRate": 6, "loop": false,
        "events": [{"time": 0.4, "function": "Say", "string": "step"},
                   {"time": 0.1, "function": "Hit", "int": 7},
                   {"time": 9, "function": "Ping"},
                   {"function": "NoTime"}]})");
    writeFile("anim/broken.json", "{not json");
    // The default is the second state, so it cannot be confused with falling back to the first.
    // Speed 2 makes state time differ from frame time.
    writeFile("scenes/Hero.json", R"({"objects": [{"name": "Hero", "components": [
        {"type": "AnimTestListener"},
        {"type": "Animator", "defaultState": "Walk", "speed": 2,
         "states": [{"name": "Idle", "clip": "anim/walk.json"}, {"name": "Walk", "clip": "anim/walk.json"}]}]}]})");
    Log::Capture log;
    Ref<AnimationClip> walk = AssetStore::load<AnimationClip>("anim/walk.json");
    ASSERT_TRUE(walk) << "the clip loads";
    EXPECT_EQ(walk->frames.size(), 3u) << "three frames";
    EXPECT_FLOAT_EQ(walk->length(), 0.5f) << "3 frames at 6 per second";
    EXPECT_FALSE(walk->loop) << "loop read";
    // Also guards the indexing of events[0] and events[2] that follows.
    ASSERT_EQ(walk->events.size(), 3u) << "the event without a time is skipped";
    EXPECT_EQ(walk->events[0].function, "Hit") << "events are sorted by time";
    EXPECT_FLOAT_EQ(walk->events[2].time, 0.5f) << "a time past the end is clamped to the end";
    // Events are counted from 0 in the message, so the fourth one in the file is event 3.
    EXPECT_TRUE(log.contains(LogLevel::Error, "event 3")) << "the bad event is logged";
    EXPECT_FALSE(AssetStore::load<AnimationClip>("anim/broken.json")) << "broken JSON loads nothing";
    EXPECT_TRUE(log.contains(LogLevel::Error, "anim/broken.json")) << "and is logged with its path";

    ASSERT_TRUE(Scene::active().loadNow("Hero")) << "the scene loads";
    SceneObject* hero = Scene::active().find("Hero");
    auto* a = hero->getComponent<Animator>();
    ASSERT_NE(a, nullptr) << "the animator is created by its registered name";
    ASSERT_EQ(a->states.size(), 2u) << "both states read";
    // Compares addresses, not contents: the scene has to share the clip already loaded instead of
    // making a second copy.
    EXPECT_EQ(a->states[1].clip.get(), walk.get()) << "states name clips by asset path";
    // 0.1 s at speed 2 moves the state by 0.2 s. That passes the event at 0.1 s but not those at
    // 0.4 and 0.5 s, so exactly one call is expected.
    frame(0.1f);
    EXPECT_EQ(a->currentState(), "Walk") << "the default state plays";
    EXPECT_FLOAT_EQ(a->stateTime(), 0.2f) << "at the animator's speed";
    const auto* l = hero->getComponent<AnimListener>();
    ASSERT_EQ(l->calls.size(), 1u) << "the event at 0.1 s fired in the first frame (0 to 0.2 s)";
    EXPECT_EQ(l->calls[0].value, "7") << "with its argument from the file";

    // The operation is looked up as "Play" with a capital, while the C++ method is play().
    // Bindings go by the registered spelling.
    const MethodInfo* play = TypeRegistry::instance().find("Animator")->method("Play");
    ASSERT_TRUE(play && play->isOperation) << "Play is a bindable operation";
    EXPECT_TRUE(play->call(*a, std::string("Idle"))) << "called with the state's name";
    EXPECT_EQ(a->currentState(), "Idle") << "the binding switched state";
}

}  // namespace
