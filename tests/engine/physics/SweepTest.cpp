// Fast bodies are swept through a step (they stop at thin walls instead of passing them); slow or
// large ones are not.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "PhysicsTestSupport.h"

namespace physicstest {
namespace {

using namespace engine;

class SweepTest : public PhysicsTest {
protected:
    /// A static wall 0.02 units thick, from y = -2 to 2, its near face at x = 1.
    void thinWall() {
        SceneObject* o = object("Wall");
        o->addComponent<PolygonCollider>()->setPoints({{1.0f, -2.0f}, {1.02f, -2.0f}, {1.02f, 2.0f}, {1.0f, 2.0f}});
    }

    /// A 0.1-unit box at the origin moving right at `speed`, with no gravity.
    RigidBody* dart(CollisionDetection mode, float speed) {
        RigidBody* rb = dynamicBox("Dart", {0.0f, 0.0f}, {0.1f, 0.1f});
        rb->setGravityScale(0.0f);
        rb->setCollisionDetection(mode);
        rb->setVelocity({speed, 0.0f});
        return rb;
    }
};

struct DartCase {
    const char* name;
    CollisionDetection mode;
    bool stopped;
};

TEST_F(SweepTest, AFastSmallBodyStopsAtAThinWallUnlessItsDetectionIsDiscrete) {
    // 60 units per second is 1.2 units a step: the dart's end pose lies beyond the wall, so only a
    // sweep can see the wall at all (the discrete case shows that the scene needs one).
    const std::vector<DartCase> cases{
        {"auto", CollisionDetection::Auto, true},
        {"continuous", CollisionDetection::Continuous, true},
        {"discrete", CollisionDetection::Discrete, false},
    };
    for (const DartCase& c : cases) {
        Scene::resetAll();
        Physics::reset();
        thinWall();
        RigidBody* rb = dart(c.mode, 60.0f);
        auto* seen = rb->object().addComponent<ContactRecorder>();
        steps(10);
        const float x = position(&rb->object()).x;
        if (c.stopped) {
            EXPECT_LT(x, 1.0f) << c.name << ": the dart was expected to stay in front of the wall, at x " << x;
            EXPECT_FALSE(seen->collisions.empty()) << c.name << ": the dart was expected to report hitting the wall";
        } else {
            EXPECT_GT(x, 1.02f) << c.name << ": a discrete dart was expected to pass the wall, at x " << x;
        }
    }
}

TEST_F(SweepTest, AFastBodyStopsAtASlantedWallOnItsWayBeforeAnUprightOneBehindIt) {
    // A slanted wall crosses the dart's way at x 1.4 (its box begins at x 1.0); an upright wall
    // stands at x 1.6. Both lie within one step of the dart, and only the first touch counts:
    // the dart must stop in front of the slanted wall, not at the upright one behind it.
    object("Slanted")->addComponent<PolygonCollider>()->setPoints({{1.0f, -2.0f}, {1.02f, -2.0f}, {1.82f, 2.0f}, {1.8f, 2.0f}});
    object("Upright")->addComponent<PolygonCollider>()->setPoints({{1.6f, -2.0f}, {1.62f, -2.0f}, {1.62f, 2.0f}, {1.6f, 2.0f}});
    RigidBody* rb = dart(CollisionDetection::Auto, 150.0f);  // 3 units a step: it ends beyond both
    steps(1);
    const float x = position(&rb->object()).x;
    EXPECT_LT(x, 1.4f - 0.05f) << "the dart was expected to stop where the slanted wall crosses its way, at x " << x;
    EXPECT_GT(x, 1.0f) << "and not before it reached the slanted wall's box";
}

TEST_F(SweepTest, OnlyBodiesMovingFurtherThanAQuarterOfTheirThinnestShapeAreSwept) {
    thinWall();
    RigidBody* rb = dart(CollisionDetection::Auto, 0.5f);
    steps(1);
    EXPECT_FALSE(rb->wantsContinuous(0.02f)) << "a dart moving 0.01 units a step (its depth is 0.05) needs no sweep";
    EXPECT_FALSE(Physics::world().continuousLastStep()) << "so the step was not swept";

    rb->setVelocity({3.0f, 0.0f});
    EXPECT_TRUE(rb->wantsContinuous(0.02f)) << "0.06 units a step is more than a quarter of the dart's depth: it is swept";
    steps(1);
    EXPECT_TRUE(Physics::world().continuousLastStep()) << "the step with the fast dart was swept";

    // A large body falls as fast without being swept: it cannot pass anything in one step.
    RigidBody* big = dynamicBox("Crate", {-5.0f, 0.0f}, {1.0f, 1.0f});
    big->setGravityScale(0.0f);
    big->setVelocity({0.0f, -3.0f});
    rb->setVelocity({0.0f, 0.0f});
    steps(1);
    EXPECT_FALSE(big->wantsContinuous(0.02f)) << "a 1-unit crate at 3 units per second is not swept";
    EXPECT_FALSE(Physics::world().continuousLastStep()) << "nor is a step with only slow or large bodies";

    rb->sleep();
    rb->setCollisionDetection(CollisionDetection::Continuous);
    EXPECT_FALSE(rb->wantsContinuous(0.02f)) << "a sleeping body is never swept";
}

TEST_F(SweepTest, AFastBallBouncesOffAThinFloorAndNeverFallsThrough) {
    SceneObject* floor = object("Floor");
    floor->addComponent<PolygonCollider>()->setPoints({{-5.0f, -0.02f}, {5.0f, -0.02f}, {5.0f, 0.0f}, {-5.0f, 0.0f}});
    SceneObject* ball = object("Ball", {0.0f, 2.0f});
    auto* rb = ball->addComponent<RigidBody>();
    ball->addComponent<CircleCollider>()->setRadius(0.05f);
    rb->setVelocity({0.5f, -40.0f});
    float lowest = std::numeric_limits<float>::max();
    for (int i = 0; i < 100; ++i) {
        steps(1);
        lowest = std::min(lowest, position(ball).y);
    }
    EXPECT_GT(lowest, 0.0f) << "the ball's centre was expected to stay above the floor, lowest " << lowest;
    EXPECT_LT(lowest, 0.1f) << "after coming down to it";
}

TEST_F(SweepTest, ASpinningRodStopsAtAPostItsTipMeetsHalfWayThroughTheStep) {
    // A rod 2 units long turning 80 degrees a step about its middle. At both ends of the step its
    // tip is far from a post at 40 degrees; only in the middle of the step does the tip pass it.
    struct PostCase {
        const char* name;
        float distance;  // of the post from the rod's middle
        bool stopped;
    };
    const std::vector<PostCase> cases{{"within reach", 0.9f, true}, {"beyond the tip", 1.2f, false}};
    for (const PostCase& c : cases) {
        Scene::resetAll();
        Physics::reset();
        Physics::settings().gravity = {0.0f, 0.0f};
        const float at = glm::radians(40.0f);
        staticBox("Post", {c.distance * std::cos(at), c.distance * std::sin(at)}, {0.04f, 0.04f});
        RigidBody* rod = dynamicBox("Rod", {0.0f, 0.0f}, {2.0f, 0.04f});
        rod->setAngularVelocity(80.0f / 0.02f);
        steps(1);
        const float angle = rod->object().transform().eulerAngles().z;
        if (c.stopped)
            EXPECT_LT(angle, 40.0f) << c.name << ": the rod was expected to stop at the post, turned " << angle;
        else
            EXPECT_NEAR(angle, 80.0f, 1.0f) << c.name << ": the rod was expected to turn freely";
    }
}

}  // namespace
}  // namespace physicstest
