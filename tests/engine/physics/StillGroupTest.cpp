// Box2D puts a group of bodies to sleep only once its position solver succeeds, so a box wedged
// between walls closer than its width (each contact deeper than Box2D's tolerance) stays awake for
// good, hopping in place. The world puts such still groups to sleep, whole, and never a body that
// a moving one touches.
#include "PhysicsTestSupport.h"

namespace physicstest {
namespace {

using namespace engine;

class StillGroupTest : public PhysicsTest {
public:
    RigidBody* wedged = nullptr;

    /// A floor, two walls 0.9 apart and a 1-unit box pressed between them (0.05 into each).
    void wedge() {
        staticBox("Floor", {0.0f, -0.5f}, {6.0f, 1.0f});
        staticBox("WallLeft", {-0.7f, 1.0f}, {0.5f, 2.0f});
        staticBox("WallRight", {0.7f, 1.0f}, {0.5f, 2.0f});
        wedged = dynamicBox("Wedged", {0.0f, 0.5f}, {1.0f, 1.0f});
    }

    /// Steps until the body sleeps; the seconds that took, or -1 if it was still awake after `limit`.
    static float secondsToSleep(const RigidBody* rb, float limit) {
        for (float t = 0.0f; t < limit; t += 0.02f) {
            steps(1);
            if (!rb->isAwake()) return t;
        }
        return -1.0f;
    }
};

TEST_F(StillGroupTest, AWedgedBoxAtRestFallsAsleepWhereItIs) {
    wedge();
    steps(10);
    const Vec2 before = wedged->position();
    const float slept = secondsToSleep(wedged, 10.0f);
    EXPECT_GE(slept, 0.0f) << "expected the wedged box asleep within 10 s";
    EXPECT_GE(slept, 0.9f) << "expected the world to wait past Box2D's own half second first";
    const Vec2 after = wedged->position();
    EXPECT_NEAR(after.x, before.x, 0.01f) << "expected the box asleep where it came to rest";
    EXPECT_NEAR(after.y, before.y, 0.01f) << "expected the box asleep where it came to rest";
    steps(50);
    EXPECT_FALSE(wedged->isAwake()) << "expected nothing to wake it again";
}

TEST_F(StillGroupTest, ABoxTouchingAMovingOneStaysAwake) {
    wedge();
    // A plank on the wedged box, slid back and forth by code: the wedged box stays still, but it
    // touches a moving body and must not be put to sleep alone (Box2D would only wake it again).
    RigidBody* top = dynamicBox("Top", {0.0f, 1.05f}, {0.6f, 0.1f});
    steps(10);
    for (int i = 0; i < 250; ++i) {
        top->setVelocity({i % 50 < 25 ? 0.5f : -0.5f, top->velocity().y});
        steps(1);
        ASSERT_TRUE(wedged->isAwake()) << "expected the wedged box awake while a moving box lies on it (step " << i
                                       << ")";
    }
    EXPECT_NEAR(top->position().y, wedged->position().y + 0.56f, 0.03f) << "expected the plank still lying on the box";
}

}  // namespace
}  // namespace physicstest
