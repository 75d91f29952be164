// Aiming by drag and by keys, the launch force, the dotted preview and firing.
#include <cmath>

#include <SDL_keycode.h>

#include "engine/render/Drawable.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/weapons/WeaponController.h"
#include "tests/game/weapons/WeaponFixture.h"

namespace {

// Drives a weapon made from the Slot0 template with scripted pointer, key and controller events
// and checks its aim, its dots and its launch velocity. SetUp puts the weapon in the hand of the
// acting character; each event is applied to the input first and takes effect in the frame that
// runs afterwards. A drag is set by the press, previewed by moves and fired by the release, while
// keyboard and controller build up an angle and a force over the frames they are held. Velocities
// are compared right after the firing frame, because gravity acts on the body from then on.
class WeaponControllerTest : public WeaponFixture {
protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        // The hero must exist first: it supplies the weapon's position and parent, and acting =
        // true makes it gc->playerSelected.
        hero = character("Hero", "Player", {0, 0, 0}, true);
        weaponObj = scene().instantiate(*load("templates/weapons/Slot0.json"), hero->transform().position(),
                                        glm::identity<engine::Quat>(), hero);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use these
        // pointers without checking them again.
        ASSERT_NE(weaponObj, nullptr) << "expected the bazooka template to instantiate";
        weapon = weaponObj->getComponent<WeaponController>();
        ASSERT_NE(weapon, nullptr) << "expected a WeaponController on the bazooka";
        body = weaponObj->getComponent<engine::RigidBody>();
        ASSERT_NE(body, nullptr) << "expected a RigidBody on the bazooka";
        frames(1);
    }

    // False for a dot with no Drawable as well as for one whose Drawable is disabled, so only a
    // true result proves that the component exists.
    static bool shown(engine::SceneObject* dot) {
        auto* d = dot->getComponent<engine::Drawable>();
        return d && d->enabled();
    }

    // Plain pointers to objects of the scene; the fixture's reset clears the scene after each
    // test, so nothing is deleted here.
    engine::SceneObject* hero = nullptr;
    engine::SceneObject* weaponObj = nullptr;
    WeaponController* weapon = nullptr;
    engine::RigidBody* body = nullptr;
};

// One drag from the origin to (dx, dy), with the factor expected in weapon->power afterwards and
// the expected length of the returned force.
struct ForceCase {
    float dx, dy;
    float power;
    float length;
};

TEST_F(WeaponControllerTest, ForceAndPowerAtReferenceDistances) {
    // The factor starts at 5 and drops in steps of 0.05 until the squared force is within 450. For
    // a drag of length 10, 2.15 gives 21.5 squared = 462.25, too much, and 2.10 gives 441, which
    // fits. The last case follows two reduced ones on the same weapon, so it also shows that each
    // call starts from 5 again.
    const ForceCase cases[] = {
        {1.0f, 0.0f, 5.0f, 5.0f},
        {0.0f, 4.24f, 5.0f, 21.2f},       // just inside the longest force
        {10.0f, 0.0f, 2.10f, 21.0f},      // the first factor in 0.05 steps that fits
        {-6.0f, -8.0f, 2.10f, 21.0f},     // the same length in another direction
        {0.0f, 0.0f, 5.0f, 0.0f},         // a release without movement
    };
    for (const ForceCase& c : cases) {
        // The call also stores the factor it settled on in weapon->power, so power has to be read
        // after it.
        const engine::Vec2 f = weapon->GetForceFrom({0, 0, 0}, {c.dx, c.dy, 0});
        EXPECT_NEAR(weapon->power, c.power, 1e-3f) << "power for a drag of (" << c.dx << ", " << c.dy << ")";
        EXPECT_NEAR(glm::length(f), c.length, 1e-3f) << "force length for a drag of (" << c.dx << ", " << c.dy << ")";
        // A zero drag has no direction, and the division below would be 0 / 0.
        if (c.length > 0.0f) {
            EXPECT_NEAR(f.x / glm::length(f), c.dx / std::hypot(c.dx, c.dy), 1e-4f) << "the force points from 'from' to 'to'";
            EXPECT_LE(f.x * f.x + f.y * f.y, WeaponController::MaxForceSquared + 1e-2f) << "force bounded by sqrt(450)";
        }
    }
}

TEST_F(WeaponControllerTest, DotsAreCreatedHiddenAndShrink) {
    // Fatal on purpose: front() and back() below are undefined on an empty vector.
    ASSERT_EQ(weapon->listPoint.size(), 30u) << "expected numPoint dots";
    EXPECT_NEAR(weapon->listPoint.front()->transform().localScale().x, 3.0f, 1e-4f) << "first dot 0.1 * 30";
    EXPECT_NEAR(weapon->listPoint.back()->transform().localScale().x, 1.26f, 1e-4f) << "last dot 0.1 * (30 - 0.6 * 29)";
    for (auto& dot : weapon->listPoint) {
        EXPECT_TRUE(dot->compareTag("Point")) << "dots carry the tag Point";
        EXPECT_FALSE(shown(dot.get())) << "dots stay hidden before aiming";
    }
}

TEST_F(WeaponControllerTest, OutOfRangeDotCountIsClampedAndLogged) {
    struct Case {
        int numPoint;
        size_t dots;
    };
    // A negative count ends as 0 dots and one that is too large as MaxPoints; neither keeps the
    // weapon from being activated.
    for (const Case c : {Case{-3, 0}, Case{500, static_cast<size_t>(WeaponController::MaxPoints)}}) {
        engine::SceneObject* o = scene().createObject("Odd");
        // The object is inactive while the component is added and its fields are set, so
        // activation further down already sees the odd numPoint.
        o->setActive(false);
        auto* w = o->addComponent<WeaponController>();
        w->pointTemplate = load("templates/weapons/Point.json");
        w->numPoint = c.numPoint;
        // Capturing starts just before activation, so a line logged earlier cannot satisfy the
        // check.
        engine::Log::Capture capture;
        o->setActive(true);
        EXPECT_EQ(w->listPoint.size(), c.dots) << "numPoint " << c.numPoint << " clamped";
        bool logged = false;
        for (const auto& line : capture.lines()) logged = logged || line.text.find("numPoint") != std::string::npos;
        EXPECT_TRUE(logged) << "numPoint " << c.numPoint << ": the bad value is logged";
        // Destruction is completed by a frame, which keeps this case's weapon out of the next one.
        scene().destroy(o);
        frames(1);
    }
}

TEST_F(WeaponControllerTest, DragShowsTheArcAndTurnsTheWeapon) {
    press({1, 1, 0});
    moveTo({-1, 0, 0});
    ASSERT_TRUE(weapon->isContemplate) << "a press outside the zones starts a drag";
    // The force runs from the current pointer back to the press point, like a slingshot: pulling
    // left and down shoots right and up. (2, 1) * 5 = (10, 5) has length 11.2, so the factor is
    // not reduced.
    const engine::Vec2 f = weapon->GetForceFrom({-1, 0, 0}, {1, 1, 0});  // (2, 1) * 5
    EXPECT_NEAR(weaponObj->transform().eulerAngles().z, std::atan2(1.0f, 2.0f) * 57.29578f, 0.05f)
        << "the weapon points along the force when facing right";
    const engine::Vec3 start = weaponObj->transform().position();
    // First, tenth and last dot, at t = 0.1, 1.0 and 3.0. At t = 1.0 the offset from the start is
    // x = 10 and y = 5 - 4.905 = 0.095.
    for (int k : {0, 9, 29}) {
        const float t = 0.1f * static_cast<float>(k + 1);
        const engine::Vec3 p = weapon->listPoint[static_cast<size_t>(k)]->transform().position();
        EXPECT_NEAR(p.x, start.x + f.x * t, 2e-3f) << "dot " << k << " x on the arc";
        EXPECT_NEAR(p.y, start.y + f.y * t - 0.5f * 9.81f * t * t, 2e-3f) << "dot " << k << " y on the arc";
        EXPECT_FLOAT_EQ(p.z, 2.0f) << "dots lie at depth 2";
        EXPECT_TRUE(shown(weapon->listPoint[static_cast<size_t>(k)].get())) << "dot " << k << " shown while aiming";
    }
    EXPECT_FALSE(weapon->isShooter) << "no shot before the release";
}

TEST_F(WeaponControllerTest, PressOutsideZonesReleaseInsideFires) {
    press({1, 1, 0});
    // Only the press position decides whether a drag starts; once it is running, a release inside
    // a zone still fires.
    release({-5, -4, 0});  // inside the left control zone
    ASSERT_TRUE(weapon->isShooter) << "the release ends the drag and fires";
    // The drag is (6, 5). Factor 2.75 gives a squared length of 461.3 and 2.70 gives 444.7, so the
    // expected velocity is (16.2, 13.5).
    const engine::Vec2 expected = weapon->GetForceFrom({-5, -4, 0}, {1, 1, 0});
    // Read before another frame runs: one frame of gravity would take about 0.16 off y, far beyond
    // the tolerance.
    EXPECT_NEAR(body->velocity().x, expected.x, 1e-3f) << "launch velocity is the force (mass 1)";
    EXPECT_NEAR(body->velocity().y, expected.y, 1e-3f) << "launch velocity is the force (mass 1)";
    EXPECT_FLOAT_EQ(body->gravityScale(), 1.0f) << "the shot raises the gravity scale to 1";
    auto* box = weaponObj->getComponentInChildren<engine::BoxCollider>(true);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->enabled()) << "the shot enables the box collider";
    EXPECT_TRUE(gc->checkHit) << "the turn's action is used";
    EXPECT_TRUE(gc->stopTime) << "the countdown stops";
    EXPECT_EQ(weaponObj->parent(), nullptr) << "the projectile leaves the hand";
    frames(1);
    EXPECT_TRUE(tagged("Point").empty()) << "firing removes every dot";
}

TEST_F(WeaponControllerTest, PressInsideZoneDoesNotAim) {
    press({5, -4, 0});  // the right control zone
    EXPECT_FALSE(weapon->isContemplate) << "a press in a control zone starts no drag";
    release({1, 1, 0});
    EXPECT_FALSE(weapon->isShooter) << "a release without a drag does not fire";
}

TEST_F(WeaponControllerTest, NoDragWhileWeaponBarShows) {
    // The bar is the entry in ui->listDialog, so making it active is all that is needed to block
    // aiming.
    bar->setActive(true);
    press({1, 1, 0});
    moveTo({0, 0, 0});
    EXPECT_FALSE(weapon->isContemplate) << "the weapon bar showing blocks the drag";
    release({0, 0, 0});
    EXPECT_FALSE(weapon->isShooter) << "nothing fires while the weapon bar shows";
}

TEST_F(WeaponControllerTest, PressOverInterfaceDoesNotAim) {
    engine::SceneObject* canvasObj = scene().createObject("Canvas");
    canvasObj->setLayer(5);
    canvasObj->addComponent<engine::Canvas>();
    engine::SceneObject* panel = scene().createObject("Panel", canvasObj);
    auto* rect = panel->addComponent<engine::UiRect>();
    // Anchors from 0 to 1 with no extra size stretch the panel over the whole canvas, so the press
    // lands on it although (1, 1) lies outside the control zones.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->size = {0, 0};
    panel->addComponent<engine::UiImage>();
    frames(1);
    press({1, 1, 0});
    EXPECT_FALSE(weapon->isContemplate) << "a press on the interface starts no aim";
    release({0, 0, 0});
    EXPECT_FALSE(weapon->isShooter) << "a press on the interface fires nothing";
}

TEST_F(WeaponControllerTest, NoSecondShot) {
    press({1, 1, 0});
    release({0, 0, 0});
    ASSERT_TRUE(weapon->isShooter) << "first shot fired";
    // With this flag still set, the turn rule alone could stop the second shot and the test would
    // not show that the weapon itself refuses.
    gc->checkHit = false;  // even with the turn flag cleared, the object fires once
    const engine::Vec2 before = body->velocity();
    press({3, 3, 0});
    release({-3, -2, 0});
    const engine::Vec2 change = body->velocity() - before;
    // Press and release run one frame each, so gravity adds about 2 * 9.81 / 60 = 0.33. A second
    // impulse from this (6, 5) drag would add about 21.
    EXPECT_LT(glm::length(change), 1.0f) << "only gravity changes the velocity; no second impulse";
}

struct TurnCase {
    int typeGame;
    bool enemyStart;
    bool aims;
};

TEST_F(WeaponControllerTest, ComputerTurnIgnoresPressesInSinglePlayer) {
    // Only typeGame 0 together with the enemy's turn blocks aiming; changing either value alone
    // allows it.
    const TurnCase cases[] = {{0, true, false}, {1, true, true}, {0, false, true}};
    for (const TurnCase& c : cases) {
        gc->typeGame = c.typeGame;
        gc->gameState.IsEnemyStart = c.enemyStart;
        press({1, 1, 0});
        EXPECT_EQ(weapon->isContemplate, c.aims)
            << "typeGame " << c.typeGame << ", blue turn " << c.enemyStart << ": aims " << c.aims;
        // Ending the drag by hand keeps the release from firing, so the same unfired weapon serves
        // the next case.
        weapon->isContemplate = false;
        release({1, 1, 0});
        EXPECT_FALSE(weapon->isShooter) << "release after an ended drag does not fire";
    }
}

TEST_F(WeaponControllerTest, KeysTurnRaiseAndFire) {
    key(SDLK_r, true);
    // Half a second is 30 frames of 1/60 s, and the force grows in each frame that sees the key
    // held.
    seconds(0.5f);
    key(SDLK_r, false);
    frames(1);
    ASSERT_TRUE(weapon->keyAiming()) << "R starts keyboard aiming";
    EXPECT_NEAR(weapon->keyForce(), WeaponController::KeyStartForce + 0.5f * WeaponController::KeyForceSpeed, 0.4f)
        << "R raises the force for as long as it is held";
    key(SDLK_q, true);
    seconds(0.5f);
    key(SDLK_q, false);
    frames(1);
    EXPECT_NEAR(weapon->keyAngle(), WeaponController::KeyStartAngle + 0.5f * WeaponController::KeyTurnSpeed, 1.5f)
        << "Q raises the aim for as long as it is held";
    EXPECT_TRUE(shown(weapon->listPoint.front().get())) << "keyboard aiming shows the dots";
    // Angle and force are taken before Enter, so the launch is compared with what was aimed.
    // keyAngle is in degrees, cos and sin need radians.
    const float a = glm::radians(weapon->keyAngle());
    const float force = weapon->keyForce();
    key(SDLK_RETURN, true);
    frames(1);
    ASSERT_TRUE(weapon->isShooter) << "Enter fires";
    EXPECT_NEAR(body->velocity().x, std::cos(a) * force, 1e-3f) << "launch along the keyboard aim";
    EXPECT_NEAR(body->velocity().y, std::sin(a) * force, 1e-3f) << "launch along the keyboard aim";
}

TEST_F(WeaponControllerTest, ControllerShouldersStickAndXAimAndFire) {
    // Builds a controller event for pad 0. Buttons leave value at 0; only the axis events below
    // set it.
    auto pad = [](engine::InputEventType type, const char* name, float value = 0.0f) {
        engine::InputEvent e;
        e.type = type;
        e.pad = 0;
        e.name = name;
        e.value = value;
        engine::Input::apply(e);
    };
    pad(engine::InputEventType::PadDown, "leftshoulder");
    seconds(0.5f);
    pad(engine::InputEventType::PadUp, "leftshoulder");
    frames(1);
    ASSERT_TRUE(weapon->keyAiming()) << "the left shoulder starts aiming without a pointer";
    EXPECT_NEAR(weapon->keyAngle(), WeaponController::KeyStartAngle + 0.5f * WeaponController::KeyTurnSpeed, 1.5f)
        << "the left shoulder raises the aim for as long as it is held";
    pad(engine::InputEventType::PadAxis, "righty", -1.0f);  // stick up
    seconds(0.5f);
    // An axis has no release event, so sending 0 is what stops the force from rising further.
    pad(engine::InputEventType::PadAxis, "righty", 0.0f);
    frames(1);
    EXPECT_NEAR(weapon->keyForce(), WeaponController::KeyStartForce + 0.5f * WeaponController::KeyForceSpeed, 0.4f)
        << "the right stick up raises the force";
    pad(engine::InputEventType::PadDown, "x");
    frames(1);
    EXPECT_TRUE(weapon->isShooter) << "X fires";
}

TEST_F(WeaponControllerTest, FacingLeftKeyAimStartsLeftAndFKeyLowers) {
    // Set before the first key, because the starting angle is chosen when aiming begins: facing
    // left mirrors it to 180 - KeyStartAngle.
    hero->getComponent<Player>()->dir = Player::Direction::left;
    key(SDLK_f, true);
    seconds(0.5f);
    key(SDLK_f, false);
    frames(1);
    EXPECT_NEAR(weapon->keyAngle(), 180.0f - WeaponController::KeyStartAngle, 0.01f) << "aim starts toward the facing";
    EXPECT_NEAR(weapon->keyForce(), WeaponController::KeyStartForce - 0.5f * WeaponController::KeyForceSpeed, 0.4f)
        << "F lowers the force";
}

TEST_F(WeaponControllerTest, EnemyShooterFiresWithoutClearingOtherDots) {
    weapon->EnemyShooter({3, 4, 0});
    EXPECT_NEAR(body->velocity().x, 3.0f, 1e-4f) << "the given velocity is the impulse (mass 1)";
    EXPECT_NEAR(body->velocity().y, 4.0f, 1e-4f) << "the given velocity is the impulse (mass 1)";
    EXPECT_TRUE(gc->checkHit) << "the computer's shot uses the turn";
    // tagged() leaves out objects pending destruction, so dots marked for removal would lower the
    // count even though no frame has run.
    EXPECT_EQ(tagged("Point").size(), 30u) << "the computer's shot removes no dots";
}

TEST_F(WeaponControllerTest, ReplacedWeaponTakesItsDots) {
    // weaponObj, weapon and body must not be used after this; the check below asks only the scene.
    scene().destroy(weaponObj);
    frames(2);
    EXPECT_TRUE(tagged("Point").empty()) << "an unfired weapon that goes leaves no dots behind";
}

}  // namespace
