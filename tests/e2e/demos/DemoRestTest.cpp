// Demo scenes left alone: what they place on the ground settles, every body falls asleep, and
// resting costs the physics world nothing more.
#include <string>

#include "DemoRunFixture.h"
#include "engine/physics/PhysicsWorld.h"

using namespace demorun;

namespace {

class DemoRestTest : public DemoRunFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(DemoRestTest, EveryBodyFallsAsleepWithoutInput) {
    const std::string name = GetParam();
    engine::Log::Capture log;
    ASSERT_TRUE(scene().loadNow(name)) << name << " was expected to load";
    Run(300);  // 5 s
    b2World& world = engine::Physics::world().box2d();
    int dynamic = 0;
    std::string awake;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() != b2_dynamicBody) continue;
        ++dynamic;
        if (b->IsAwake())
            awake += " at (" + std::to_string(b->GetPosition().x) + ", " + std::to_string(b->GetPosition().y) + ")";
    }
    EXPECT_GT(dynamic, 0) << name << " was expected to hold dynamic bodies";
    EXPECT_TRUE(awake.empty()) << name << ": every body was expected asleep after 5 s at rest; awake:" << awake;
    // Box2D puts an island to sleep only once its contacts are solved: none is deeper than the
    // solver's tolerance (three slops), so nothing was placed inside the ground.
    float deepest = 0.0f;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        b2WorldManifold m;
        c->GetWorldManifold(&m);
        for (int i = 0; i < c->GetManifold()->pointCount; ++i) deepest = std::min(deepest, m.separations[i]);
    }
    EXPECT_GT(deepest, -3.0f * b2_linearSlop) << name << ": a resting contact was expected no deeper than the solver allows";
    EXPECT_EQ(Errors(log), "") << name << " was expected to run without errors";
}

INSTANTIATE_TEST_SUITE_P(Scenes, DemoRestTest,
                         ::testing::Values("DemoStress", "DemoDragToShoot", "DemoDragToSlice", "DemoFracture"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
