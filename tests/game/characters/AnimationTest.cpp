// AnimEvent (the root animator's event handlers) and CharacterPose (the "Body" animator driven by
// the character's state).
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "game/characters/AnimEvent.h"
#include "game/characters/CharacterPose.h"
#include "game/weapons/CallSkillController.h"
#include "game/weapons/WeaponController.h"

namespace {

/// Test cases print as their names in failure messages.
template <class T>
    requires requires(const T& c) { c.name; }
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the case types. The constraint leaves types without a name member to the default printing.
void PrintTo(const T& c, std::ostream* os) {
    *os << c.name;
}

// Adds hand-built animators to the character scene. The fixture owns the clips, because the
// animator states hold plain pointers to them.
class AnimationTest : public CharacterFixture {
protected:
    void SetUp() override {
        // The base has to run first: it resets the scene, which would remove a field created
        // earlier.
        CharacterFixture::SetUp();
        field({0.0f, 0.0f}, {40.0f, 20.0f});
    }
    void TearDown() override {
        // The scene goes before the clips, so no animator is left holding a pointer to a freed
        // clip.
        CharacterFixture::TearDown();
        clips_.clear();
    }

    /// An animator on `o` with one looping clip per state name; frames go nowhere.
    engine::Animator* animator(engine::SceneObject* o, const std::vector<std::string>& states) {
        auto* a = o->addComponent<engine::Animator>();
        for (const std::string& name : states) {
            auto c = std::make_unique<engine::AnimationClip>();
            // Two frames at 8 per second make a loop of 0.25 s, which matters to tests that place
            // events on the clip.
            c->frames = {"a.png", "b.png"};
            c->frameRate = 8.0f;
            clips_.push_back(std::move(c));
            a->states.push_back(engine::AnimatorState{name, clips_.back().get(), 1.0f});
        }
        a->setFrameSink([](engine::Animator&, const engine::AnimationClip&, int) {});
        return a;
    }

    // Held through unique_ptr so that a clip keeps its address when the vector grows; the animator
    // states point at it.
    std::vector<std::unique_ptr<engine::AnimationClip>> clips_;
};

// One handler of AnimEvent with the state it should play. The name also becomes the suffix of the
// test's name, so it must be unique and free of spaces and punctuation.
struct HandlerCase {
    const char* name;
    void (AnimEvent::*handler)();
    const char* state;
};

class AnimEventTest : public AnimationTest, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(AnimEventTest, HandlerPlaysItsStateAndTheTickReturnsToTheShotgunIdle) {
    const HandlerCase& k = GetParam();
    engine::SceneObject* o = scene().createObject("Hero");
    engine::Animator* a = animator(o, {"Player_Idle", "Hotgun_Idle", "Bazooka_Idle", "Enemy_Idle"});
    auto* events = o->addComponent<AnimEvent>();
    frame();
    // "Player_Idle" is the first state in the list, so finding "Hotgun_Idle" here shows that the
    // tick chose it and not the animator's default.
    EXPECT_EQ(a->currentState(), "Hotgun_Idle") << "expected each frame tick to play \"Hotgun_Idle\"";
    (events->*k.handler)();
    // Read before another frame runs, because the next tick replaces whatever the handler played.
    EXPECT_EQ(a->currentState(), k.state) << "expected " << k.name << " to play " << k.state;
    frame();
    EXPECT_EQ(a->currentState(), "Hotgun_Idle") << "expected the next tick back on \"Hotgun_Idle\"";
}

INSTANTIATE_TEST_SUITE_P(Handlers, AnimEventTest,
                         ::testing::Values(HandlerCase{"Bazooka", &AnimEvent::Pick_Bazooka_Off, "Bazooka_Idle"},
                                           HandlerCase{"Player", &AnimEvent::Player_Idle, "Player_Idle"},
                                           HandlerCase{"Enemy", &AnimEvent::Enemy_Idle, "Enemy_Idle"},
                                           HandlerCase{"Shotgun", &AnimEvent::Pick_ShotGun_Off, "Hotgun_Idle"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimationTest, AnimationEventsReachTheHandlersByName) {
    engine::SceneObject* o = scene().createObject("Hero");
    auto* box = o->addComponent<engine::BoxCollider>();
    // Starts disabled, so that finding it enabled later proves the handler ran.
    box->setEnabled(false);
    engine::Animator* a = animator(o, {"Hotgun_Idle"});
    engine::AnimationEvent punch;
    // Ten frames of 1/60 s cover about 0.17 s: past the event at 0.05 s, but short of the clip's
    // 0.25 s loop, so the event comes up once.
    punch.time = 0.05f;
    punch.function = "Pick_Punch";
    // back() is the clip that animator() just made, so this has to come before another animator is
    // built.
    clips_.back()->events.push_back(punch);
    clips_.back()->normalise();
    o->addComponent<AnimEvent>();
    engine::Log::Capture log;
    frames(10);
    EXPECT_TRUE(box->enabled()) << "expected the \"Pick_Punch\" event to enable the box collider";
    EXPECT_FALSE(log.contains("has no receiver")) << "expected AnimEvent to answer the event";
    EXPECT_EQ(a->currentState(), "Hotgun_Idle") << "expected the shotgun idle state kept";
}

TEST_F(AnimationTest, MissingStateIsReportedOnceAndNothingElseBreaks) {
    engine::SceneObject* o = scene().createObject("Hero");
    engine::Animator* a = animator(o, {"Player_Idle"});
    o->addComponent<AnimEvent>();
    engine::Log::Capture log;
    // The tick asks for the missing state on each of these 30 frames, so a single log line shows
    // that repeats are held back.
    frames(30);
    int reports = 0;
    for (const auto& line : log.lines()) reports += line.text.find("Hotgun_Idle") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1) << "expected the missing \"Hotgun_Idle\" state named in exactly one log line";
    EXPECT_EQ(a->currentState(), "Player_Idle") << "expected the animator left on its own first state";
}

class PoseTest : public AnimationTest {
protected:
    /// A character on a floor with a "Body" child animator and a CharacterPose, started.
    Player* posed() {
        block(-20, 20, -2, 0, "Floor");
        Player* p = character(0.0f, 0.0f);
        // CharacterPose looks for its animator on a child with exactly this name, so the child is
        // in place before the pose component is added.
        engine::SceneObject* bodyObject = scene().createObject("Body", &p->object());
        body = animator(bodyObject, {"Idle", "Walk", "Jump", "Aim", "Hurt"});
        pose = p->object().addComponent<CharacterPose>();
        p->isChoose = true;
        // A third of a second for the components to start and the character to settle on the
        // floor, so tests begin from a resting pose.
        frames(20);
        return p;
    }
    // Filled by posed(), or by a test that builds its own character; null until then.
    engine::Animator* body = nullptr;
    CharacterPose* pose = nullptr;
};

TEST_F(PoseTest, StatesFollowTheCharacter) {
    Player* p = posed();
    EXPECT_EQ(body->currentState(), "Idle") << "expected a character standing on the floor idle";

    p->move = Player::Move::MoveRight;
    frames(5);
    EXPECT_EQ(body->currentState(), "Walk") << "expected a walking character to walk";
    // The walk lasts until move is cleared, and the pose is given half a second to settle.
    p->move = Player::Move::None;
    frames(30);
    EXPECT_EQ(body->currentState(), "Idle") << "expected the walk to settle back to idle";

    p->move = Player::Move::JumpLeft;
    frames(3);
    EXPECT_EQ(body->currentState(), "Jump") << "expected a jump to show as a jump";
    // The test does not clear move here: contact with the floor ends the jump, and 100 frames
    // (about 1.7 s) leave time for the rise and the fall.
    frames(100);
    EXPECT_EQ(body->currentState(), "Idle") << "expected the landing to end the jump pose";

    engine::SceneObject* gun = scene().createObject("Gun", &p->object());
    auto* launcher = gun->addComponent<WeaponController>();
    frame();
    EXPECT_EQ(body->currentState(), "Aim") << "expected an unfired launcher in the hand to aim";
    // The flag alone ends the aim; the launcher is still a child of the character at this point.
    launcher->isShooter = true;
    frame();
    EXPECT_EQ(body->currentState(), "Idle") << "expected a fired launcher not to aim";
    // Removed at once, so that the skill below is the only thing in the hand that can cause an
    // aim.
    scene().destroyImmediate(gun);

    engine::SceneObject* skillObject = scene().createObject("Skill", &p->object());
    auto* skill = skillObject->addComponent<CallSkillController>();
    frame();
    EXPECT_EQ(body->currentState(), "Aim") << "expected an unused skill in the hand to aim";
    skill->checkHit = true;
    frame();
    EXPECT_EQ(body->currentState(), "Idle") << "expected a used skill not to aim";
}

TEST_F(PoseTest, HurtShowsForAMomentAfterLosingHealth) {
    Player* p = posed();
    // Health is changed directly and no hit is reported, so the pose has to notice the drop by
    // itself.
    p->Health -= 11;
    frame();
    EXPECT_EQ(body->currentState(), "Hurt") << "expected a loss of health to hurt";
    // 18 more frames, 19 since the loss, come to about 0.32 s.
    frames(static_cast<int>(0.3f / kFrame));
    EXPECT_EQ(body->currentState(), "Hurt") << "expected the hurt pose to last past 0.3 s";
    // Another 12 frames make 31, about 0.52 s, just past the end of the hurt pose.
    frames(static_cast<int>(0.2f / kFrame));
    EXPECT_EQ(body->currentState(), "Idle") << "expected the hurt pose over after 0.5 s";
    // Done after the hurt pose has run out, so a "Hurt" seen here could only come from the gain.
    p->Health += 20;
    frame();
    EXPECT_EQ(body->currentState(), "Idle") << "expected a gain of health not to hurt";
}

TEST_F(PoseTest, FallingOffALedgeShowsAJumpAfterAMoment) {
    block(-20, 20, -2, 0, "Floor");
    // Starts 3 units above the floor. posed() is not used because it would put the character on
    // the ground, and move stays untouched, so the jump pose can only come from being in the air.
    Player* p = character(0.0f, 3.0f);
    engine::SceneObject* bodyObject = scene().createObject("Body", &p->object());
    body = animator(bodyObject, {"Idle", "Walk", "Jump", "Aim", "Hurt"});
    pose = p->object().addComponent<CharacterPose>();
    frame();
    // A single frame without ground contact must not flicker into a jump; the ten frames that
    // follow are long enough to count as a fall.
    EXPECT_EQ(pose->Pose(), "Idle") << "expected the first airborne frame not to count as a jump yet";
    frames(10);
    EXPECT_EQ(body->currentState(), "Jump") << "expected a fall to show as a jump";
    frames(60);
    EXPECT_EQ(body->currentState(), "Idle") << "expected the landing to end it";
}

TEST_F(AnimationTest, PoseWithoutABodyIsReported) {
    block(-20, 20, -2, 0, "Floor");
    Player* p = character(0.0f, 0.0f);
    p->object().addComponent<CharacterPose>();
    // Capturing starts after the component is added, so the warning has to come while the frames
    // run.
    engine::Log::Capture log;
    frames(3);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "no child named \"Body\""))
        << "expected a warning naming the missing \"Body\" child";
}

}  // namespace
