// Following and free flight: a follower keeps its offset from a moving target and stays put once
// the target is gone; the spectator flies at Speed in any held direction, diagonals included, and
// glides to a stop when released.
#include <SDL.h>

#include "SamplesFixture.h"
#include "toolkit/samples/Quarn_Follow.h"
#include "toolkit/samples/Quarn_Spectator.h"

using namespace samplestest;
using engine::InputEventType;
using engine::Vec3;

namespace {

// Runs the follower and the spectator frame by frame and reads back their positions and velocity.
// The follower is tested by moving and then destroying its target, the spectator by holding and
// releasing arrow keys. Key state lasts across frames until a KeyUp, so a direction held before
// frames(100) acts for that whole run.
class FollowSpectatorTest : public SamplesFixture {};

}  // namespace

TEST_F(FollowSpectatorTest, TheFollowerKeepsItsOffsetUntilTheTargetIsGone) {
    engine::SceneObject* target = scene().createObject("Target");
    auto* follow = scene().createObject("Camera")->addComponent<Quarn_Follow>();
    follow->Target = engine::Ref<engine::SceneObject>(target);
    follow->Offset = Vec3(0.0f, 1.0f, -10.0f);

    target->transform().setPosition(Vec3(3.0f, -2.0f, 0.0f));
    frame();
    EXPECT_EQ(follow->transform().position(), Vec3(3.0f, -1.0f, -10.0f)) << "at the target plus the offset";

    scene().destroy(target);
    frame();
    // If the last target position (3, -2, 0) were still in use, clearing the offset would move the
    // follower there. Staying at (3, -1, -10) shows that it no longer follows.
    follow->Offset = Vec3(0.0f);
    frame();
    EXPECT_EQ(follow->transform().position(), Vec3(3.0f, -1.0f, -10.0f)) << "without a target the follower stays";
}

TEST_F(FollowSpectatorTest, TheSpectatorFliesAtItsSpeedDiagonallyTooAndGlidesToAStop) {
    auto* spectator = scene().createObject("Eye")->addComponent<Quarn_Spectator>();
    spectator->Speed = 4.0f;
    spectator->Dampening = 10.0f;

    Key(InputEventType::KeyDown, SDLK_RIGHT);
    Key(InputEventType::KeyDown, SDLK_UP);
    // The long run lets the damped velocity settle at its limit. At Speed 4 each axis then carries
    // about 2.83, not 4, which would give a total of about 5.66.
    frames(100);
    EXPECT_NEAR(glm::length(spectator->Velocity), 4.0f, 1e-3f) << "a diagonal is as fast as a straight line";
    EXPECT_NEAR(spectator->Velocity.x, spectator->Velocity.y, 1e-4f) << "flying along the diagonal";
    EXPECT_EQ(spectator->Velocity.z, 0.0f) << "no movement in depth";
    const Vec3 moved = spectator->transform().position();
    EXPECT_GT(moved.x, 4.0f) << "two seconds of flight moved the object";

    Key(InputEventType::KeyUp, SDLK_RIGHT);
    Key(InputEventType::KeyUp, SDLK_UP);
    frame();
    EXPECT_GT(glm::length(spectator->Velocity), 0.5f) << "released, it glides on for a moment";
    frames(100);
    // The comparison is exact, so the glide has to end at zero and not at some tiny remaining
    // speed.
    EXPECT_EQ(spectator->Velocity, Vec3(0.0f)) << "and comes to rest";
    const Vec3 rest = spectator->transform().position();
    frames(10);
    EXPECT_EQ(spectator->transform().position(), rest) << "at rest it stays";
}
