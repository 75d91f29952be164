// Rigid bodies: landing, write-back, transforms moved by code, type switches, velocities, forces
// and mass.
#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace physicstest;

namespace {

class BodyTest : public PhysicsTest {};

// The ways to build a floor whose surface is at y = 0, so that one landing test holds for them
// all.
enum class Ground { PolygonNoBody, PolygonStaticBody, Edge, Box };

struct GroundCase {
    const char* name;
    Ground kind;
    // GoogleTest finds this by argument lookup and prints the case name on failure instead of raw
    // bytes.
    friend void PrintTo(const GroundCase& c, std::ostream* os) { *os << c.name; }
};

class GroundTest : public PhysicsTest, public ::testing::WithParamInterface<GroundCase> {
protected:
    // Each kind puts its surface at y = 0, which the landing test relies on. A collider without a
    // rigid body counts as static, so only PolygonStaticBody adds one.
    void makeGround() {
        SceneObject* g = object("Ground");
        switch (GetParam().kind) {
            case Ground::PolygonNoBody:
                g->addComponent<PolygonCollider>()->setPoints(groundOutline());
                break;
            case Ground::PolygonStaticBody:
                g->addComponent<RigidBody>()->setBodyType(BodyType::Static);
                g->addComponent<PolygonCollider>()->setPoints(groundOutline());
                break;
            case Ground::Edge:
                // The middle point puts a joint at x = 0. The falling box spans x -0.2..0.8 and so
                // lands across it, where a catch on the joint would show as sliding or tipping.
                g->addComponent<EdgeCollider>()->setPoints({{-10, 0}, {0, 0}, {10, 0}});
                break;
            case Ground::Box:
                // The box is 2 high around its centre, so a centre at y = -1 puts its top at 0.
                g->transform().setLocalPosition({0, -1, 0});
                g->addComponent<BoxCollider>()->setSize({20, 2});
                break;
        }
    }
};

TEST_P(GroundTest, FallingBoxLandsAndStops) {
    makeGround();
    RigidBody* box = dynamicBox("Box", {0.3f, 3.0f}, {1, 1});
    // 200 steps of 0.02 s are 4 s. The fall of 2.5 units takes about 0.7 s, which leaves ample
    // time to settle.
    steps(200);
    const Vec2 p = position(&box->object());
    // The box is 1 high, so its centre rests at 0.5 above the surface; the tolerance allows for
    // the small gap or overlap the solver leaves in a contact.
    EXPECT_NEAR(p.y, 0.5f, 0.03f) << "the box rests on the ground surface at y = 0";
    EXPECT_NEAR(p.x, 0.3f, 0.01f) << "a flat landing does not slide the box";
    EXPECT_LT(glm::length(box->velocity()), 0.01f) << "the box has stopped";
    const Vec2 before = p;
    steps(50);
    EXPECT_LT(glm::length(position(&box->object()) - before), 1e-3f) << "a resting box stays where it is";
}

// The last argument names each test after its case. GoogleTest allows only letters, digits and
// underscores there, so the case names must keep to them.
INSTANTIATE_TEST_SUITE_P(Grounds, GroundTest,
                         ::testing::Values(GroundCase{"PolygonNoBody", Ground::PolygonNoBody},
                                           GroundCase{"PolygonStaticBody", Ground::PolygonStaticBody},
                                           GroundCase{"Edge", Ground::Edge}, GroundCase{"Box", Ground::Box}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, DynamicPoseIsWrittenBackToTheTransform) {
    RigidBody* box = dynamicBox("Box", {0, 0}, {1, 1});
    box->setVelocity({1, 0});
    // Drag would slow the spin and leave the turn short of 90 degrees.
    box->setAngularDrag(0.0f);
    box->setAngularVelocity(90.0f);
    Physics::settings().gravity = {0, 0};
    // 50 steps of 0.02 s make exactly the 1 s the expected distances assume.
    steps(50);
    EXPECT_NEAR(position(&box->object()).x, 1.0f, 1e-3f) << "1 unit/s for 1 s moves the object 1 unit";
    EXPECT_NEAR(box->object().transform().eulerAngles().z, 90.0f, 0.1f) << "90 deg/s for 1 s turns it 90 degrees";
    EXPECT_NEAR(box->rotation(), 90.0f, 0.1f) << "the body agrees with its transform";
}

TEST_F(BodyTest, TransformMovedByCodeMovesTheBodyBeforeQueriesAndSteps) {
    SceneObject* parent = object("Parent");
    SceneObject* o = object("Box", {0, 0}, parent);
    auto* rb = o->addComponent<RigidBody>();
    rb->setGravityScale(0.0f);
    o->addComponent<BoxCollider>();
    steps(1);

    // No step runs between this move and the two checks below, so the new placement has to reach
    // the body when it is asked for, not at the next step.
    o->transform().setPosition({5, 5, 0});
    EXPECT_EQ(rb->position(), Vec2(5, 5)) << "the body follows its object at once";
    EXPECT_TRUE(Physics::castRay({5, 8}, {0, -1}, 10).collider) << "a ray sees the box where it was moved";

    // Only the parent moves, yet the child goes from x 5 to 5 - 3 = 2. The child's own local
    // position does not change, so watching that alone would miss it.
    parent->transform().setPosition({-3, 0, 0});
    RayHit hit = Physics::castRay({2, 8}, {0, -1}, 10);
    ASSERT_TRUE(hit) << "moving the parent moves the child's body";
    // The default box is 1 high, so with its centre at y = 5 the ray from above meets it at 5.5.
    EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f) << "the ray meets the top of the moved box";
    // The step writes the body's pose back to the transform. Had the body kept its old place, this
    // would undo the move.
    steps(1);
    EXPECT_NEAR(position(o).x, 2.0f, 1e-4f) << "a step keeps the moved placement";
}

TEST_F(BodyTest, KinematicBodyIsHeldAndFallsOnceDynamic) {
    RigidBody* rb = dynamicBox("Held", {0, 3}, {1, 1});
    rb->setKinematic(true);
    steps(50);
    EXPECT_FLOAT_EQ(position(&rb->object()).y, 3.0f) << "a kinematic body ignores gravity";
    EXPECT_TRUE(rb->isKinematic()) << "the flag reads back";

    rb->setBodyType(BodyType::Dynamic);
    // Half a second of falling takes the speed to about 0.5 * 9.81 = 4.9 and the body about 1.25
    // units down from y = 3, which is past both limits below.
    steps(25);
    EXPECT_LT(position(&rb->object()).y, 2.0f) << "made dynamic, the body falls";
    EXPECT_LT(rb->velocity().y, -4.0f) << "and gains speed downwards";
}

TEST_F(BodyTest, SwitchingToStaticStopsAndTurnsOutlinesIntoLoops) {
    SceneObject* o = object("L", {0, 2});
    auto* rb = o->addComponent<RigidBody>();
    auto* poly = o->addComponent<PolygonCollider>();
    // An L shape with its inward corner at (1, 1). Box2D polygons must be convex, so a moving body
    // cannot carry it as a single polygon.
    poly->setPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    steps(1);
    // Looks the collider and its body up anew on each call, because switching the body type can
    // replace the fixtures; a kept fixture pointer could be stale.
    auto shapeTypes = [&] {
        std::vector<int> t;
        for (const b2Fixture* f = rb->object().getComponent<PolygonCollider>()->anchorBody()->GetFixtureList(); f;
             f = f->GetNext())
            t.push_back(f->GetType());
        return t;
    };
    std::vector<int> moving = shapeTypes();
    // Only a lower bound, since how the outline is cut into pieces is left open.
    ASSERT_GE(moving.size(), 2u) << "a concave outline on a moving body is split into convex pieces";
    for (int t : moving) EXPECT_EQ(t, b2Shape::e_polygon) << "moving pieces are polygons";

    rb->setBodyType(BodyType::Static);
    const float y = position(o).y;
    steps(20);
    // Comparing the whole list also proves that the convex pieces are gone: exactly one fixture is
    // left, and it is a chain.
    EXPECT_EQ(shapeTypes(), std::vector<int>{b2Shape::e_chain}) << "a static body carries the outline as one loop";
    EXPECT_FLOAT_EQ(position(o).y, y) << "a static body does not fall";
}

TEST_F(BodyTest, ImpulsesAndForcesChangeVelocityByMass) {
    Physics::settings().gravity = {0, 0};
    RigidBody* rb = dynamicBox("Box", {0, 0}, {1, 1});
    rb->setMass(2.0f);
    rb->addImpulse({2, 0});
    // Checked without a step: an impulse changes the velocity straight away by impulse / mass = 2
    // / 2.
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f) << "an impulse of 2 on mass 2 gives 1 unit/s at once";

    rb->setVelocity({0, 0});
    // A force acts only through a step: 10 / 2 * 0.02 = 0.1.
    rb->addForce({10, 0});
    steps(1);
    EXPECT_NEAR(rb->velocity().x, 0.1f, 1e-5f) << "force 10 on mass 2 for 0.02 s gives 0.1 unit/s";
    // A force that was kept would add another 0.1 here and give 0.2.
    steps(1);
    EXPECT_NEAR(rb->velocity().x, 0.1f, 1e-5f) << "forces last for one step only";

    rb->setVelocity({0, 0});
    // The push is about 0.5 to the right of the centre, so it turns the body as well as lifting
    // it. The lift is the same 10 / 2 * 0.02 = 0.1, as the point of attack changes only the
    // turning.
    rb->addForceAtPosition({0, 10}, {0.5f, 0});
    steps(1);
    EXPECT_GT(rb->angularVelocity(), 0.0f) << "an upward push on the right side turns the body counter-clockwise";
    EXPECT_NEAR(rb->velocity().y, 0.1f, 1e-4f) << "and moves it up as a force through the centre would";
}

TEST_F(BodyTest, GravityScaleAndWorldGravity) {
    // The boxes are 1 wide and 5 apart, so they fall without touching.
    RigidBody* one = dynamicBox("One", {0, 0}, {1, 1});
    RigidBody* two = dynamicBox("Two", {5, 0}, {1, 1});
    RigidBody* none = dynamicBox("None", {10, 0}, {1, 1});
    two->setGravityScale(2.0f);
    none->setGravityScale(0.0f);
    steps(25);
    const float d1 = -position(&one->object()).y, d2 = -position(&two->object()).y;
    EXPECT_GT(d1, 0.5f) << "gravity pulls a body down";
    // Uses the ratio of the two falls, so the check does not depend on the exact distance the
    // integrator gives.
    EXPECT_NEAR(d2 / d1, 2.0f, 1e-3f) << "gravity scale 2 falls twice as far";
    EXPECT_FLOAT_EQ(position(&none->object()).y, 0.0f) << "gravity scale 0 does not fall";

    EXPECT_EQ(Physics::gravity(), Vec2(0.0f, -9.81f)) << "the default gravity";
    // The third box has not moved for 25 steps, half a second, which is when Box2D may put a still
    // body to sleep. Changing the gravity has to wake it, or it would stay put.
    Physics::setGravity({3, 0});
    none->setGravityScale(1.0f);
    // 10 steps of 0.02 s at 3 units/s^2 give 0.6 units/s, just over the limit checked.
    steps(10);
    EXPECT_GT(none->velocity().x, 0.5f) << "changed gravity applies to bodies at rest too";
    Physics::setGeneralGravity({0, -20, 0});
    EXPECT_EQ(Physics::generalGravity(), Vec3(0, -20, 0)) << "the general gravity setting is kept apart";
    EXPECT_EQ(Physics::gravity(), Vec2(3, 0)) << "and does not change the 2D gravity";
}

TEST_F(BodyTest, MassIsSetOrTakenFromShapes) {
    SceneObject* o = object("Piece");
    auto* rb = o->addComponent<RigidBody>();
    o->addComponent<BoxCollider>()->setSize({2, 1});
    EXPECT_FLOAT_EQ(rb->mass(), 1.0f) << "a set mass of 1 by default";
    rb->setUseAutoMass(true);
    EXPECT_NEAR(rb->mass(), 2.0f, 1e-4f) << "automatic mass is the area at density 1";
    // A box has inertia m * (w^2 + h^2) / 12, here 2 * (4 + 1) / 12, about 0.83.
    EXPECT_NEAR(rb->inertia(), 2.0f * (4.0f + 1.0f) / 12.0f, 1e-4f) << "inertia of a 2 x 1 box of mass 2";

    auto* ring2 = object("Ring")->addComponent<PolygonCollider>();
    ring2->object().addComponent<RigidBody>()->setUseAutoMass(true);
    // The count comes first, to make room for the path with index 1 set below.
    ring2->setPathCount(2);
    ring2->setPath(0, ring(2, 1)[0]);
    ring2->setPath(1, ring(2, 1)[1]);
    // The outer path is a 4 x 4 square and the hole 2 x 2, so 12 of 16 remain at density 1.
    EXPECT_NEAR(ring2->object().getComponent<RigidBody>()->mass(), 16.0f - 4.0f, 1e-3f)
        << "a hole takes its area off the mass";

    rb->setMass(25.0f);
    EXPECT_FALSE(rb->useAutoMass()) << "setting a mass ends automatic mass";
    EXPECT_FLOAT_EQ(rb->mass(), 25.0f) << "the set mass reads back";
    // The shape keeps its inertia per unit of mass, 5 / 12, so the set mass gives 25 * 5 / 12,
    // about 10.4.
    EXPECT_NEAR(rb->inertia(), 25.0f * 5.0f / 12.0f, 1e-3f) << "inertia scales with the set mass";
    Physics::settings().gravity = {0, 0};
    rb->addImpulse({50, 0});
    // 50 / 25 = 2 without a step. The old mass of 2 would have given 25.
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f) << "the set mass is in force at once";

    Log::Capture log;
    // Neither value may replace the 25 set above. NaN needs its own check, as a comparison like
    // mass <= 0 is false for it.
    rb->setMass(-1.0f);
    rb->setMass(std::nanf(""));
    EXPECT_FLOAT_EQ(rb->mass(), 25.0f) << "non-positive and non-finite masses are refused";
    EXPECT_EQ(log.count(LogLevel::Error), 2) << "each refusal is logged";
}

TEST_F(BodyTest, NonFiniteInputIsRefusedWithALogLine) {
    RigidBody* rb = dynamicBox("Box", {0, 0}, {1, 1});
    Log::Capture log;
    const float inf = std::numeric_limits<float>::infinity();
    // Each call has one bad component among good ones, in a different place: the velocity, the
    // force, the impulse, the point where a force acts and the spin. The count of five below means
    // one error per call.
    rb->setVelocity({std::nanf(""), 0});
    rb->addForce({inf, 0});
    rb->addImpulse({0, -inf});
    rb->addForceAtPosition({1, 0}, {std::nanf(""), 0});
    rb->setAngularVelocity(inf);
    EXPECT_EQ(log.count(LogLevel::Error), 5) << "every bad input is logged";
    // Steps the world to show that no bad value got into the body; a NaN let in would spread to
    // its position and stay there.
    steps(5);
    EXPECT_TRUE(std::isfinite(position(&rb->object()).y)) << "the body stays finite";
    EXPECT_TRUE(std::isfinite(rb->velocity().x)) << "its velocity too";
}

TEST_F(BodyTest, DisablingABodyHandsItsCollidersToTheNextBodyOrStatic) {
    SceneObject* outer = object("Outer", {0, 5});
    auto* outerBody = outer->addComponent<RigidBody>();
    // Both bodies are free of gravity, so any movement in this test would come from the hand-over
    // itself.
    outerBody->setGravityScale(0.0f);
    SceneObject* inner = object("Inner", {0, 0}, outer);
    auto* innerBody = inner->addComponent<RigidBody>();
    innerBody->setGravityScale(0.0f);
    auto* box = inner->addComponent<BoxCollider>();
    steps(1);
    EXPECT_EQ(box->attachedBody(), innerBody) << "a collider joins the nearest body at or above it";
    innerBody->setEnabled(false);
    steps(1);
    EXPECT_EQ(box->attachedBody(), outerBody) << "with that body disabled, the next one up";
    ASSERT_NE(box->anchorBody(), nullptr) << "the collider is still built";
    // The Box2D body's user data holds its RigidBody, so this checks where the fixtures really are
    // and not only what attachedBody() reports.
    EXPECT_EQ(reinterpret_cast<RigidBody*>(box->anchorBody()->GetUserData().pointer), outerBody)
        << "its fixtures moved to the outer body";
    outerBody->setEnabled(false);
    steps(10);
    EXPECT_EQ(box->attachedBody(), nullptr) << "with no body above, the collider is static";
    EXPECT_FLOAT_EQ(position(inner).y, 5.0f) << "a static collider stays where it is";
    // Exactly one fixture after two moves: none was lost and none left behind on an earlier body.
    EXPECT_EQ(box->fixtureCount(), 1) << "and is still in the world";
}

TEST_F(BodyTest, ReParentingMovesACollidersShapesToTheBodyAboveItOrOffIt) {
    SceneObject* crate = object("Crate", {0, 5});
    auto* body = crate->addComponent<RigidBody>();
    body->setGravityScale(0.0f);
    // A grandchild, so that re-parenting an ancestor is what moves it.
    SceneObject* holder = object("Holder", {3, 5});
    auto* box = object("Part", {0, 0}, holder)->addComponent<BoxCollider>();
    // The RigidBody that carries the part's shape. Null can mean that nothing is built or that the
    // shape is on a static body with no RigidBody, so the test first asserts that the part is
    // built.
    auto carrier = [&] {
        b2Body* b = box->anchorBody();
        return b ? reinterpret_cast<RigidBody*>(b->GetUserData().pointer) : nullptr;
    };
    // A ray straight down at x from y = 8 to -2, which crosses the part's height at y = 5.
    auto hitAt = [](float x) { return static_cast<bool>(Physics::castRay({x, 8}, {0, -1}, 10)); };
    steps(1);
    ASSERT_NE(box->anchorBody(), nullptr) << "the part should be built";
    ASSERT_EQ(carrier(), nullptr) << "outside the crate the part's shape is on a static body";
    // Only the holder changes parent. It keeps its world place at (3, 5), so the part becomes a
    // grandchild of the crate without moving.
    holder->setParent(crate);
    steps(1);
    EXPECT_EQ(carrier(), body) << "re-parented under the crate, the part's shape should move to its body";
    body->setVelocity({1.0f, 0.0f});
    // 1 s at 1 unit/s takes the part from x = 3 to 4. Being 1 wide it then covers 3.5..4.5, so a
    // ray at 4 meets it and one at 3 does not.
    steps(50);
    EXPECT_TRUE(hitAt(4.0f)) << "the part's shape should move with the crate";
    EXPECT_FALSE(hitAt(3.0f)) << "and leave its old place";
    holder->setParent(nullptr);
    steps(1);
    EXPECT_EQ(carrier(), nullptr) << "taken out again, the part's shape should be static";
    // Sets the crate moving again, so that a part still tied to it would be carried along.
    body->setVelocity({1.0f, 0.0f});
    steps(10);
    EXPECT_TRUE(hitAt(4.0f)) << "and stay where it was left";
}

}  // namespace

namespace {

/// Counts physics ticks and reads its body's velocity at each (before that tick's step).
class TickProbe : public engine::Component {
public:
    std::vector<float> speeds;

protected:
    // Runs in the physics tick, so each entry is the speed left by the steps before it.
    void OnPhysicsTick() override { speeds.push_back(getComponent<RigidBody>()->velocity().y); }
};

class InstallTest : public PhysicsTest {
protected:
    // The hook and the frame loop are global and outlive the test. They are cleared before the
    // base class takes down the world, so no later frame steps it through this hook.
    void TearDown() override {
        FrameLoop::hooks().physicsStep = nullptr;
        FrameLoop::reset();
        PhysicsTest::TearDown();
    }
};

TEST_F(InstallTest, TheFrameLoopStepsTheWorldAtTheFixedTick) {
    TypeRegistry::instance().add<TickProbe>("TickProbe");
    // Puts the physics step into the frame loop's hook; from here on runFrame moves the world
    // without steps() being called.
    Physics::install();
    RigidBody* rb = dynamicBox("Box", {0, 10}, {1, 1});
    auto* probe = rb->object().addComponent<TickProbe>();
    FrameLoop::runFrame(0.1f);
    // Fatal, as the checks below read entries 0 and 4.
    ASSERT_EQ(probe->speeds.size(), 5u) << "0.1 s of frame makes five 0.02 s ticks";
    EXPECT_FLOAT_EQ(probe->speeds[0], 0.0f) << "the first physics tick runs before the first step";
    // The fifth tick has seen four steps, so the speed is 4 * 0.02 * 9.81, about 0.785 downwards.
    // After the frame the body has had the fifth step as well, about 0.981.
    EXPECT_NEAR(probe->speeds[4], -4 * 0.02f * 9.81f, 1e-4f) << "each tick is followed by one step";
    EXPECT_NEAR(rb->velocity().y, -5 * 0.02f * 9.81f, 1e-4f) << "five steps in all";
}

}  // namespace
