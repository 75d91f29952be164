// Steps in which nothing can move leave Box2D alone; the world must end up exactly where real
// steps take it, and any change made by code must bring the real step back.
#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"

namespace physicstest {
namespace {

using namespace engine;

/// Everything a pile's run can show: poses, velocities, sleep, contacts and deliveries.
struct PileState {
    // Six floats per box in the order state() appends them: x, y, rotation, velocity x, velocity
    // y, angular velocity. Four boxes give 24 values.
    std::vector<float> values;
    // One awake flag per box comes first, then five totals. With four boxes, index 3 is the top
    // box's flag and index 7 the trigger's recorded events, so adding a box or reordering state()
    // shifts the indices the tests read.
    std::vector<int> counts;
    // Floats are compared exactly, with no tolerance, so the smallest drift between a rested and a
    // really stepped run fails the test.
    bool operator==(const PileState&) const = default;
};

// The members are public because the change lambdas reach them through a RestingStepTest
// reference, which protected access would not allow from the class TEST_F derives.
class RestingStepTest : public PhysicsTest {
public:
    std::vector<RigidBody*> boxes;
    SceneObject* groundObject = nullptr;
    ContactRecorder* sensor = nullptr;
    ContactRecorder* topSeen = nullptr;

    RigidBody* drop(const std::string& name, Vec2 at, Vec2 size) { return dynamicBox(name, at, size); }
    SceneObject* find(const char* name) { return scene().find(name); }

    /// A bumpy ground, a pile of four boxes on it (the top one overlapping a static trigger) and
    /// a kinematic platform at rest, stepped until everything sleeps.
    void settledPile() {
        // One test can build the pile several times; without this, boxes[0] and boxes[3] would
        // still be the bodies of the first pile.
        boxes.clear();
        groundObject = object("Ground");
        groundObject->addComponent<PolygonCollider>()->setPoints(groundOutline());
        for (int i = 0; i < 4; ++i) {
            // Centres start at heights 0.5, 1.52, 2.54 and 3.56, leaving 0.02 between unit boxes,
            // and x alternates between 0 and 0.1. The top box thus starts across the trigger,
            // which spans 3.35 to 3.85.
            RigidBody* rb = dynamicBox("Box" + std::to_string(i), {0.1f * float(i % 2), 0.5f + 1.02f * float(i)}, {1, 1});
            boxes.push_back(rb);
        }
        topSeen = boxes.back()->object().addComponent<ContactRecorder>();
        SceneObject* zone = object("Zone", {0.0f, 3.6f});
        zone->addComponent<BoxCollider>()->setSize({2.0f, 0.5f});
        zone->getComponent<BoxCollider>()->setTrigger(true);
        sensor = zone->addComponent<ContactRecorder>();
        SceneObject* platform = object("Platform", {6.0f, 1.0f});
        platform->addComponent<RigidBody>()->setBodyType(BodyType::Kinematic);
        platform->addComponent<BoxCollider>()->setSize({2.0f, 0.2f});
        for (int i = 0; i < 600 && anyAwake(); ++i) steps(1);
        // A failed assertion here returns from this helper only; the calling test carries on with
        // an unsettled pile.
        ASSERT_FALSE(anyAwake()) << "the pile was expected to fall asleep within 12 s";
        // The step that put the last box to sleep began with it awake. This extra one begins with
        // all of them asleep, so callers count from a pile already at rest.
        steps(1);
    }

    // Looks only at the four boxes: the platform, or a body added later, does not count.
    bool anyAwake() const {
        for (const RigidBody* rb : boxes)
            if (rb->isAwake()) return true;
        return false;
    }

    PileState state() const {
        PileState s;
        for (const RigidBody* rb : boxes) {
            const Vec2 p = rb->position(), v = rb->velocity();
            s.values.insert(s.values.end(), {p.x, p.y, rb->rotation(), v.x, v.y, rb->angularVelocity()});
            s.counts.push_back(rb->isAwake() ? 1 : 0);
        }
        PhysicsWorld& w = Physics::world();
        // These land after the awake flags, at indices 4 to 8 for four boxes.
        s.counts.insert(s.counts.end(), {w.box2d().GetContactCount(), w.touchingPairs(), w.overlappingTriggerPairs(),
                                         int(sensor->triggers.size()), int(topSeen->collisions.size())});
        return s;
    }
};

TEST_F(RestingStepTest, RestingStepsLeaveThePileExactlyWhereRealStepsDo) {
    // The same pile twice, once resting through 100 steps and once stepping them; then the top box
    // is knocked off and both run on: every pose, velocity, contact and delivery must agree.
    std::vector<PileState> runs;
    std::vector<int> rested;
    for (bool skip : {true, false}) {
        Scene::resetAll();
        Physics::reset();
        // Set before the pile is built, so settling as well as the counted steps run in the chosen
        // mode.
        Physics::settings().skipRestingSteps = skip;
        settledPile();
        int restedSteps = 0;
        for (int i = 0; i < 100; ++i) {
            steps(1);
            restedSteps += Physics::world().restedLastStep() ? 1 : 0;
        }
        rested.push_back(restedSteps);
        PileState atRest = state();
        EXPECT_EQ(atRest.counts[3], 0) << "the top box was expected to be asleep";
        EXPECT_EQ(Physics::world().overlappingTriggerPairs(), 1) << "the trigger was expected to overlap the top box";
        boxes.back()->addImpulse({2.0f, 0.5f});
        steps(150);
        PileState after = state();
        // The results end up as 0 and 1 for resting on (asleep, then knocked) and 2 and 3 for
        // resting off, hence the pairs 0 with 2 and 1 with 3 below.
        runs.push_back(atRest);
        runs.push_back(after);
    }
    EXPECT_EQ(rested[0], 100) << "every step of a sleeping pile was expected to rest";
    EXPECT_EQ(rested[1], 0) << "with resting steps off, every step was expected to be real";
    EXPECT_TRUE(runs[0] == runs[2]) << "the sleeping pile was expected to be the same after resting and after real steps";
    EXPECT_TRUE(runs[1] == runs[3]) << "the knocked pile was expected to move the same after resting steps as after real ones";
    // Guards the comparisons above: if the impulse did nothing, the two knocked runs would agree
    // without proving anything.
    EXPECT_NE(runs[0].values, runs[1].values) << "the impulse was expected to move the top box";
    EXPECT_EQ(runs[1].counts[7], 1) << "the trigger was expected to report the top box once only";
}

struct ChangeCase {
    const char* name;
    std::function<void(RestingStepTest&)> change;
    bool restsAfter;  // the change leaves nothing moving: later steps rest again
};

TEST_F(RestingStepTest, EveryChangeByCodeTakesTheRealStep) {
    const std::vector<ChangeCase> cases{
        {"wake by code", [](RestingStepTest& t) { t.boxes[0]->wakeUp(); }, false},
        {"force", [](RestingStepTest& t) { t.boxes[3]->addForce({0.0f, 0.1f}); }, false},
        {"velocity", [](RestingStepTest& t) { t.boxes[3]->setVelocity({0.5f, 0.0f}); }, false},
        {"new body", [](RestingStepTest& t) { t.drop("Dropped", {-4.0f, 3.0f}, {0.5f, 0.5f}); }, false},
        {"static collider moved",
         [](RestingStepTest& t) { t.groundObject->transform().setLocalPosition({0.0f, -0.001f, 0.0f}); }, true},
        {"static outline edited",
         [](RestingStepTest& t) {
             auto pts = groundOutline();
             pts.push_back({-10.0f, -1.0f});
             t.groundObject->getComponent<PolygonCollider>()->setPoints(pts);
         },
         false},  // Box2D wakes the bodies whose touching contacts the rebuild ended
        {"kinematic body set moving",
         [](RestingStepTest& t) {
             t.find("Platform")->getComponent<RigidBody>()->setVelocity({0.0f, 0.5f});
         },
         false},
        {"gravity", [](RestingStepTest&) { Physics::setGravity({1.0f, -9.81f}); }, false},
        {"material", [](RestingStepTest& t) { t.groundObject->getComponent<PolygonCollider>()->setMaterialValues({0.9f, 0.1f}); }, true},
    };
    for (const ChangeCase& c : cases) {
        // Each case gets its own pile, as a box left awake by the previous change would keep this
        // one from resting.
        Scene::resetAll();
        Physics::reset();
        settledPile();
        steps(1);
        // Without a rested step first, a real step after the change would prove nothing. A failure
        // here ends the test, skipping the remaining cases.
        ASSERT_TRUE(Physics::world().restedLastStep()) << c.name << ": the settled pile was expected to rest";
        c.change(*this);
        steps(1);
        EXPECT_FALSE(Physics::world().restedLastStep()) << c.name << ": the step after the change was expected to be real";
        steps(1);
        // The second step tells a one-off change from lasting motion: moving the static collider
        // gives one real step and then rest, while a pushed box keeps the steps real.
        EXPECT_EQ(Physics::world().restedLastStep(), c.restsAfter)
            << c.name << (c.restsAfter ? ": with nothing awake the following step was expected to rest again"
                                       : ": something moves, so the following step was expected to be real");
    }
}

TEST_F(RestingStepTest, AMovingKinematicBodyKeepsTheStepsRealAndMoves) {
    settledPile();
    RigidBody* platform = scene().find("Platform")->getComponent<RigidBody>();
    platform->setVelocity({0.0f, 0.5f});
    int rested = 0;
    // At 0.02 s a step this is 1 s, so the platform should climb from 1.0 to 1.5 at 0.5 units a
    // second.
    for (int i = 0; i < 50; ++i) {
        steps(1);
        rested += Physics::world().restedLastStep() ? 1 : 0;
    }
    EXPECT_EQ(rested, 0) << "no step was expected to rest while the platform moves";
    EXPECT_NEAR(position(&platform->object()).y, 1.5f, 0.01f) << "the platform was expected to rise 0.5 units in 1 s";
}

TEST_F(RestingStepTest, AStepOfAnotherLengthIsReal) {
    settledPile();
    // Calls the step directly to choose its length; the pile settled with steps of 0.02 s.
    Physics::step(0.01f);
    EXPECT_FALSE(Physics::world().restedLastStep()) << "a step of another length was expected to be real";
    // Resting again at 0.01 s shows that the length is held against the previous step's, not
    // against one fixed value.
    Physics::step(0.01f);
    EXPECT_TRUE(Physics::world().restedLastStep()) << "a second step of that length was expected to rest";
}

}  // namespace
}  // namespace physicstest
