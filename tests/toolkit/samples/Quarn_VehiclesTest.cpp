// Top-down vehicles: wheels push their body at their own position, the car maps the axes onto
// its wheels, thrusters speed the ship up along themselves, guns fire at their cooldown, the
// spaceship splits the axes between its thrusters, and a mothership's flames stop with its core.
#include <cmath>

#include "SamplesFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleEmitter.h"
#include "toolkit/samples/Quarn_MothershipCore.h"
#include "toolkit/samples/Quarn_MothershipThruster.h"
#include "toolkit/samples/Quarn_TopDownCar.h"
#include "toolkit/samples/Quarn_TopDownGun.h"
#include "toolkit/samples/Quarn_TopDownSpaceship.h"
#include "toolkit/samples/Quarn_TopDownThruster.h"
#include "toolkit/samples/Quarn_TopDownWheel.h"

using namespace samplestest;
using engine::Vec2;
using engine::Vec3;

namespace {

// Parts are children of the body's object, so they move and turn with it and their local positions
// are offsets from the body's origin.
class VehiclesTest : public SamplesFixture {
protected:
    void SetUp() override {
        SamplesFixture::SetUp();
        // SamplesFixture::SetUp resets the input, so the axis settings are changed only after it.
        // With smoothing left on, an axis could still be ramping after two frames and the exact
        // comparisons of throttles would fail.
        for (const char* axis : {"Horizontal", "Vertical", "Jump"}) SnapAxis(axis);
    }

    /// A weightless body at the origin with a 2 × 2 box (a body needs a shape to turn).
    engine::RigidBody* MakeBody(const std::string& name = "Hull") {
        engine::SceneObject* o = scene().createObject(name);
        auto* body = o->addComponent<engine::RigidBody>();
        // Without gravity, a change of velocity comes from the part under test alone.
        body->setGravityScale(0.0f);
        o->addComponent<engine::BoxCollider>()->setSize(Vec2(2.0f, 2.0f));
        return body;
    }
    // Puts a T on a new child of the body's object. It does not link the part to the body: a test
    // that wants a wheel or thruster to push must set the part's `body` itself.
    template <class T>
    T* AddPart(engine::RigidBody* body, const std::string& name, Vec3 localPosition) {
        engine::SceneObject* o = scene().createObject(name, &body->object());
        o->transform().setLocalPosition(localPosition);
        return o->addComponent<T>();
    }
};

}  // namespace

TEST_F(VehiclesTest, AnOffCentreWheelPushesAlongItselfAndTurnsTheBody) {
    engine::RigidBody* body = MakeBody();
    auto* wheel = AddPart<Quarn_TopDownWheel>(body, "Wheel", Vec3(1.0f, 0.0f, 0.0f));
    wheel->body = engine::Ref<engine::RigidBody>(body);
    wheel->SurfaceSpeed = 5.0f;

    // Five frames of 0.02 s are five physics ticks, 0.1 s in all.
    frames(5);
    EXPECT_GT(body->velocity().y, 0.1f) << "the wheel pushes along its up direction";
    // The wheel turns with the body during these frames, so its up direction leaves the y axis a
    // little; the tolerance leaves room for that.
    EXPECT_NEAR(body->velocity().x, 0.0f, 0.05f) << "no push across the wheel";
    // The turn is x × Fy − y × Fx about the body's origin. With the wheel at (1, 0) and a push F
    // along y this is 1 × F, which is positive and so anticlockwise.
    EXPECT_GT(body->angularVelocity(), 1.0f) << "a push right of the centre turns the body anticlockwise";

    wheel->body.reset();
    // The body keeps the speed it has gained, so the check compares against this value and not
    // against zero.
    const Vec2 before = body->velocity();
    frames(5);
    EXPECT_NEAR(glm::length(body->velocity() - before), 0.0f, 1e-4f) << "a wheel without a body pushes nothing";
}

TEST_F(VehiclesTest, TheCarDrivesAllWheelsAndSteersTheFrontOnes) {
    engine::RigidBody* body = MakeBody("Car");
    auto* car = body->object().addComponent<Quarn_TopDownCar>();
    Quarn_TopDownWheel* wheels[4];
    // Order matters: indices 0 and 1 are the front wheels at y = 1, and 2 and 3 the back ones at y
    // = −1. The loops below pick the steered wheels by index.
    const Vec3 places[4] = {{-0.5f, 1.0f, 0.0f}, {0.5f, 1.0f, 0.0f}, {-0.5f, -1.0f, 0.0f}, {0.5f, -1.0f, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        wheels[i] = AddPart<Quarn_TopDownWheel>(body, "Wheel" + std::to_string(i), places[i]);
        // The fourth wheel gets the body too, so its SurfaceSpeed stays at 0 only because the car
        // holds no reference to it.
        wheels[i]->body = engine::Ref<engine::RigidBody>(body);
    }
    car->FrontLeftWheel = engine::Ref<Quarn_TopDownWheel>(wheels[0]);
    car->FrontRightWheel = engine::Ref<Quarn_TopDownWheel>(wheels[1]);
    car->BackLeftWheel = engine::Ref<Quarn_TopDownWheel>(wheels[2]);
    // The back right wheel is left out: a missing wheel is skipped.
    car->ThrottleLimit = 8.0f;
    car->SteeringLimit = 20.0f;

    engine::Input::setVirtualAxis("Vertical", 1.0f);
    engine::Input::setVirtualAxis("Horizontal", 0.5f);
    frames(2);
    EXPECT_FLOAT_EQ(car->Throttle, 8.0f) << "full Vertical is the throttle limit";
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(wheels[i]->SurfaceSpeed, 8.0f) << "wheel " << i << " gets the throttle";
    EXPECT_FLOAT_EQ(wheels[3]->SurfaceSpeed, 0.0f) << "the wheel not on the car is left alone";
    EXPECT_FLOAT_EQ(car->SteeringAngle, 10.0f) << "half Horizontal steers half the limit";
    // Steering right is a clockwise, negative turn: 0.5 × 20 = 10 degrees gives −10, which reads
    // back as 350.
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(wheels[i]->transform().localEulerAngles().z, 350.0f, 1e-3f)
            << "front wheel " << i << " turns right by the steering angle";
    EXPECT_NEAR(wheels[2]->transform().localEulerAngles().z, 0.0f, 1e-3f) << "back wheels do not steer";

    // The steering is centred before the drive so that the car gains its speed mainly along +y.
    // Twenty frames are 0.4 s, and the bound below is only a loose minimum.
    engine::Input::setVirtualAxis("Horizontal", 0.0f);
    frames(20);
    EXPECT_GT(body->velocity().y, 0.5f) << "the car moves forward";
}

TEST_F(VehiclesTest, AThrusterScalesWithItsThrottleAndSpeedsTheBodyAlongItself) {
    engine::RigidBody* body = MakeBody("Ship");
    auto* thruster = AddPart<Quarn_TopDownThruster>(body, "Thruster", Vec3(0.0f, -1.0f, 0.0f));
    thruster->transform().setLocalRotation(engine::rotationZ(90.0f));  // pushes towards −x
    thruster->body = engine::Ref<engine::RigidBody>(body);
    thruster->Throttle = 0.5f;
    thruster->MoveSpeed = 10.0f;
    thruster->TurnSpeed = -40.0f;

    // The expected values hold for exactly one tick: 0.5 × 10 × 0.02 = 0.1 along −x, and 0.5 × −40
    // × 0.02 = −0.4 of turn. A second frame would double both.
    frame();  // one physics tick of 0.02 s
    EXPECT_EQ(thruster->transform().localScale(), Vec3(0.5f)) << "scaled by the throttle";
    EXPECT_NEAR(body->velocity().x, -0.5f * 10.0f * 0.02f, 1e-4f) << "velocity += up × Throttle × MoveSpeed × step";
    EXPECT_NEAR(body->velocity().y, 0.0f, 1e-4f) << "only along the thruster's up direction";
    // Unlike a wheel, the thruster adds no turn for sitting off centre at (0, −1): the expected
    // value holds the TurnSpeed term alone.
    EXPECT_NEAR(body->angularVelocity(), 0.5f * -40.0f * 0.02f, 1e-3f)
        << "angular velocity += Throttle × TurnSpeed × step";
}

TEST_F(VehiclesTest, AGunFiresOncePerCooldownAlongItsUpDirection) {
    engine::SceneObject* root = nullptr;
    engine::Template* bolt = MakeTemplate("Bolt", &root);
    // Clones need a rigid body of their own, because the check below reads the shot's speed from
    // it.
    root->addComponent<engine::RigidBody>()->setGravityScale(0.0f);
    engine::SceneObject* o = scene().createObject("Gun");
    o->transform().setPosition(Vec3(1.0f, 2.0f, 0.0f));
    o->transform().setRotation(engine::rotationZ(-90.0f));  // up is +x
    auto* gun = o->addComponent<Quarn_TopDownGun>();
    gun->Bullet = engine::Ref<engine::Template>(bolt);
    // The cooldown is not a whole number of frames: 0.09 / 0.02 = 4.5, so it runs out on the fifth
    // frame and 25 frames give five shots. At exactly 0.1, float rounding could decide between
    // five and six frames.
    gun->ShotCooldown = 0.09f;
    gun->ShootSpeed = 7.0f;

    frames(3);
    EXPECT_TRUE(Named("Bolt(Clone)").empty()) << "nothing while not firing";
    gun->IsFiring = true;
    frames(25);  // 0.5 s: shots at 0, 0.1, 0.2, 0.3 and 0.4 s
    const auto shots = Named("Bolt(Clone)");
    // An assertion that ends the test here, since back() on an empty list is undefined.
    ASSERT_EQ(shots.size(), 5u) << "one shot per 0.09 s cooldown, counted down once a frame";
    const engine::SceneObject* last = shots.back();
    EXPECT_NEAR(last->getComponent<engine::RigidBody>()->velocity().x, 7.0f, 1e-3f) << "shot along the gun's up";
    // The gun's −90 degrees read back as 270.
    EXPECT_NEAR(last->transform().eulerAngles().z, 270.0f, 1e-2f) << "shot with the gun's rotation";
    EXPECT_EQ(last->parent(), nullptr) << "bullets have no parent";
}

namespace {

// Three axis values, then the expected results. The rows used below all fit left = vertical +
// max(horizontal, 0) and right = vertical + max(−horizontal, 0), while firing follows jump alone.
struct ShipCase {
    float horizontal, vertical, jump;
    float left, right;
    bool firing;
};

// Inherits the snapped axes and the part helpers; each TEST_P of this suite runs once for every
// ShipCase listed in the instantiation.
class SpaceshipTest : public VehiclesTest, public ::testing::WithParamInterface<ShipCase> {};

}  // namespace

TEST_P(SpaceshipTest, TheAxesAreSplitBetweenTheThrustersAndJumpFires) {
    const ShipCase& c = GetParam();
    engine::RigidBody* body = MakeBody("Ship");
    auto* ship = body->object().addComponent<Quarn_TopDownSpaceship>();
    // The test gives the thrusters no body and the guns no Bullet, as only the passed throttles
    // and firing flags are compared.
    auto* left = AddPart<Quarn_TopDownThruster>(body, "Left", Vec3(-0.5f, -0.5f, 0.0f));
    auto* right = AddPart<Quarn_TopDownThruster>(body, "Right", Vec3(0.5f, -0.5f, 0.0f));
    auto* leftGun = AddPart<Quarn_TopDownGun>(body, "LeftGun", Vec3(-0.5f, 0.5f, 0.0f));
    auto* rightGun = AddPart<Quarn_TopDownGun>(body, "RightGun", Vec3(0.5f, 0.5f, 0.0f));
    ship->LeftThruster = engine::Ref<Quarn_TopDownThruster>(left);
    ship->RightThruster = engine::Ref<Quarn_TopDownThruster>(right);
    ship->LeftGun = engine::Ref<Quarn_TopDownGun>(leftGun);
    ship->RightGun = engine::Ref<Quarn_TopDownGun>(rightGun);

    engine::Input::setVirtualAxis("Horizontal", c.horizontal);
    engine::Input::setVirtualAxis("Vertical", c.vertical);
    engine::Input::setVirtualAxis("Jump", c.jump);
    frames(2);
    const std::string axes = "H " + std::to_string(c.horizontal) + ", V " + std::to_string(c.vertical);
    EXPECT_FLOAT_EQ(ship->LeftThrottle, c.left) << axes << ": left throttle";
    EXPECT_FLOAT_EQ(ship->RightThrottle, c.right) << axes << ": right throttle";
    EXPECT_FLOAT_EQ(left->Throttle, c.left) << axes << ": passed to the left thruster";
    EXPECT_FLOAT_EQ(right->Throttle, c.right) << axes << ": passed to the right thruster";
    EXPECT_EQ(leftGun->IsFiring, c.firing) << axes << ": left gun";
    EXPECT_EQ(rightGun->IsFiring, c.firing) << axes << ": right gun";
}

// The fifth row shows that a throttle is not cut off at 1: left is 1 + 1 = 2 and right is 1 + 0 =
// 1. In the last row left is −1 + 0 = −1, so throttles may be negative, and right is −1 + 1 = 0.
INSTANTIATE_TEST_SUITE_P(Axes, SpaceshipTest,
                         ::testing::Values(ShipCase{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false},
                                           ShipCase{0.0f, 1.0f, 0.0f, 1.0f, 1.0f, false},
                                           ShipCase{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, false},
                                           ShipCase{-1.0f, 0.0f, 1.0f, 0.0f, 1.0f, true},
                                           ShipCase{1.0f, 1.0f, 1.0f, 2.0f, 1.0f, true},
                                           ShipCase{-1.0f, -1.0f, 0.0f, -1.0f, 0.0f, false}));

TEST_F(VehiclesTest, MothershipFlamesStopOnceTheCoreIsGone) {
    auto* core = scene().createObject("Core")->addComponent<Quarn_MothershipCore>();
    // The engine is a separate object and not a child of the core, so the emitter outlives the
    // core and can still be read at the end.
    engine::SceneObject* engineObject = scene().createObject("Engine");
    auto* particles = engineObject->addComponent<engine::ParticleEmitter>();
    auto* thruster = engineObject->addComponent<Quarn_MothershipThruster>();
    thruster->Particles = engine::Ref<engine::ParticleEmitter>(particles);
    thruster->Core = engine::Ref<Quarn_MothershipCore>(core);

    frames(5);
    EXPECT_TRUE(particles->emitting) << "the flame burns while the core lives";
    // `core` must not be used after this. Destruction can be pending for a while, so two frames
    // pass before the flame is checked.
    scene().destroy(&core->object());
    frames(2);
    EXPECT_FALSE(particles->emitting) << "the flame goes out with the core";
}
