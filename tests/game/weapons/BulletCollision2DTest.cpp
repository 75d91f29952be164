// Projectiles: detonation on the terrain and on characters, leaving the map frame, bouncing, the
// end of the shot (turn change or camera), and the fuse.
#include "engine/physics/CircleCollider.h"
#include "game/camera/CameraController.h"
#include "game/weapons/BulletCollision2D.h"
#include "game/weapons/BulletController.h"
#include "game/weapons/WeaponController.h"
#include "tests/game/weapons/WeaponFixture.h"

namespace {

// Fixture for projectiles built in code. SetUp loads one explosion template that every probe
// shares, and the tests judge a shot by two signs: its Ref turning empty and the number of
// explosion objects in the scene.
class BulletCollision2DTest : public WeaponFixture {
protected:
    // The base SetUp runs first, since the rest builds on its scene. A failed ASSERT here makes
    // the test framework skip the test body, so no probe ever runs with an empty template.
    void SetUp() override {
        WeaponFixture::SetUp();
        mapFront();
        boom = load("templates/weapons/ExplosionBazooka.json");
        ASSERT_TRUE(boom) << "expected the bazooka's explosion template";
    }

    /// A flying projectile built in code: gravity off unless asked, a box (trigger or solid).
    BulletCollision2D* probe(engine::Vec3 at, engine::Vec2 velocity, bool trigger = true, float gravity = 0.0f) {
        // The probe is assembled by hand rather than from a template, so each test controls speed,
        // gravity and collider kind on its own. The raw pointer returned dangles once the shot
        // ends; callers wrap it in a Ref before running any frames.
        engine::SceneObject* o = scene().createObject("Probe");
        o->setTag("Bullet");
        o->setLayer(10);
        o->transform().setPosition(at);
        auto* rb = o->addComponent<engine::RigidBody>();
        rb->setGravityScale(gravity);
        rb->setFreezeRotation(true);
        auto* box = o->addComponent<engine::BoxCollider>();
        box->setSize({0.3f, 0.3f});
        box->setTrigger(trigger);
        // Only a solid box gets material values, because a trigger reports touches without a
        // physical response. The slow case of the solid contact test depends on this box coming
        // back up.
        if (!trigger) box->setMaterialValues({0.0f, 0.8f});
        auto* b = o->addComponent<BulletCollision2D>();
        b->explosion = boom;
        // A probe is created without a parent, so ending the shot concerns this object alone. The
        // parent rule has its own test further down.
        b->_DestroyParent = false;
        rb->setVelocity(velocity);
        return b;
    }

    // Counts by object name across the whole scene, so an explosion left over from an earlier case
    // is counted as well. Tests that loop must either remove explosions or put the exploding case
    // last.
    size_t explosions() { return named("ExplosionBazooka").size(); }

    engine::Ref<engine::Template> boom;
};

TEST_F(BulletCollision2DTest, PassesTheActingCharacterAndHitsAnother) {
    character("Hero", "Player", {0, 0, 0}, true);
    character("Foe", "Enemy", {3, 0, 0});
    engine::Ref<BulletCollision2D> shot(probe({0, 0, 0}, {15, 0}));
    // At 15 units a second the shot is at x = 1.5 after 0.1 s: it started inside the acting
    // character and is still short of the other one at x = 3.
    seconds(0.1f);
    EXPECT_TRUE(shot) << "a projectile inside the acting character flies on";
    EXPECT_EQ(explosions(), 0u) << "the acting character sets nothing off";
    // Another 0.2 s would take an unhindered shot to x = 4.5, past the enemy, so a shot that is
    // still alive here has missed its contact.
    seconds(0.2f);
    EXPECT_FALSE(shot) << "the projectile ends on the other character";
    EXPECT_EQ(explosions(), 1u) << "one explosion at the other character";
}

TEST_F(BulletCollision2DTest, TriggerOnTerrainExplodesWithDish) {
    ground({0, -3, 0}, {20, 1});
    // The ground is centred at y = -3 and 1 high, so its top is at -2.5. The lower edge of the
    // probe starts at -1.15 and covers the 1.35 units in about 0.14 s, well within the 0.3 s wait.
    BulletCollision2D* b = probe({0, -1, 0}, {0, -10});
    b->dish = load("templates/weapons/Smoke.json");
    engine::Ref<BulletCollision2D> shot(b);
    seconds(0.3f);
    EXPECT_FALSE(shot) << "the projectile ends on the terrain";
    EXPECT_EQ(explosions(), 1u) << "an explosion at the impact";
    EXPECT_EQ(named("Smoke").size(), 1u) << "trigger impacts also create the dish";
}

// One flight across an edge of the map frame. `checkYMax` is copied to the projectile, and `ends`
// says whether it must be gone afterwards.
struct LeaveCase {
    const char* name;
    engine::Vec3 at;
    engine::Vec2 velocity;
    bool checkYMax;
    bool ends;
};

TEST_F(BulletCollision2DTest, LeavingTheMapEndsWithoutExplosion) {
    // The map frame runs from (-10, -5) to (10, 5).
    const LeaveCase cases[] = {
        {"left", {-9.5f, 0, 0}, {-10, 0}, false, true},
        {"right", {9.5f, 0, 0}, {10, 0}, false, true},
        {"bottom", {0, -4.5f, 0}, {0, -10}, false, true},
        {"top without _CheckYMax", {0, 4.5f, 0}, {0, 10}, false, false},
        {"top with _CheckYMax", {0, 4.5f, 0}, {0, 10}, true, true},
    };
    // Each shot starts half a unit inside its edge and covers 3 units in 0.3 s, ending 2.5 units
    // outside. Without the top check a shot at y = 7.5 must still be flying.
    for (const LeaveCase& c : cases) {
        BulletCollision2D* b = probe(c.at, c.velocity);
        b->_CheckYMax = c.checkYMax;
        engine::Ref<BulletCollision2D> shot(b);
        seconds(0.3f);
        EXPECT_EQ(!shot, c.ends) << c.name << ": ends " << c.ends;
        EXPECT_EQ(explosions(), 0u) << c.name << ": leaving the map creates no explosion";
        // The shot that is meant to survive is removed by hand, and a frame runs before the next
        // case, so that cases do not share projectiles.
        if (shot) scene().destroy(&shot->object());
        frames(1);
    }
}

// One downward impact of a solid probe: the speed it is launched at and whether the contact must
// detonate it.
struct ContactCase {
    float speed;
    bool explodes;
};

TEST_F(BulletCollision2DTest, SlowSolidContactBouncesFastOneExplodes) {
    ground({0, -3, 0}, {20, 1});
    // The speeds lie on either side of the required 5. The slow case has to come first: the
    // explosion of the fast one is not removed, and it could still be counted in a later case that
    // expects none.
    const ContactCase cases[] = {{2.0f, false}, {12.0f, true}};
    for (const ContactCase& c : cases) {
        // The lower edge of the box starts at y = -2.35, only 0.15 above the ground top at -2.5.
        // Even at 2 units a second the contact comes after about 0.08 s, which leaves time for the
        // bounce to show.
        BulletCollision2D* b = probe({0, -2.2f, 0}, {0, -c.speed}, false);
        b->RelativeVelocityRequired = 5.0f;
        engine::Ref<BulletCollision2D> shot(b);
        seconds(0.35f);
        EXPECT_EQ(!shot, c.explodes) << "a solid contact at " << c.speed << " m/s ends it: " << c.explodes;
        EXPECT_EQ(explosions(), c.explodes ? 1u : 0u) << "explosion at " << c.speed << " m/s: " << c.explodes;
        if (shot) {
            // Gravity is off for this probe, so after the bounce nothing pulls it down again and
            // the upward velocity lasts until this check.
            EXPECT_GT(shot->object().getComponent<engine::RigidBody>()->velocity().y, 0.0f)
                << "the slow projectile bounced back up";
            scene().destroy(&shot->object());
        }
        frames(1);
    }
}

// `turn` and `bulletFinish` are set on the projectile; the other two fields are what must follow
// when the shot ends: a turn change, the camera back on the acting character, or neither.
struct EndCase {
    int turn;
    bool bulletFinish;
    bool turnChanges;
    bool cameraReturns;
};

TEST_F(BulletCollision2DTest, EndOfShotChangesTurnOrReturnsCamera) {
    engine::SceneObject* rig = scene().createObject("CameraRig");
    // The controller is present but disabled, as the test reads the rig's position as the result
    // of the shot ending.
    rig->addComponent<CameraController>()->setEnabled(false);
    rig->transform().setLocalScale({2, 1, 1});  // the view controller scales the field by it
    // Inside the range the view may centre on (the view is clamped to the map frame).
    engine::SceneObject* hero = character("Hero", "Player", {0.8f, 0, 0}, true);
    const EndCase cases[] = {
        {1, true, true, false},
        {1, false, false, false},
        {2, true, false, true},
    };
    for (const EndCase& c : cases) {
        // The first case leaves this flag set, and the second expects it clear, so it is reset
        // before every shot.
        gc->gameState.IsChangding = false;
        // The rig starts at x = 0 while the character stands at x = 0.8, so the two match only if
        // the end of the shot moved the camera.
        rig->transform().setPosition({0, 0, 0});
        // Leaving the left edge is the simplest way to end a shot: from -9.5 at 10 units a second
        // it crosses x = -10 after 0.05 s.
        BulletCollision2D* b = probe({-9.5f, 0, 0}, {-10, 0});
        b->turn = c.turn;
        b->bulletFinish = c.bulletFinish;
        seconds(0.2f);
        EXPECT_EQ(gc->gameState.IsChangding, c.turnChanges)
            << "turn " << c.turn << ", bulletFinish " << c.bulletFinish << ": turn change " << c.turnChanges;
        const engine::Vec3 camAt = rig->transform().position();
        // Only x and y are compared; the depth of the camera plays no part in the expectation.
        const bool atHero = std::abs(camAt.x - hero->transform().position().x) < 1e-3f &&
                            std::abs(camAt.y - hero->transform().position().y) < 1e-3f;
        EXPECT_EQ(atHero, c.cameraReturns) << "turn " << c.turn << ": camera back on the acting character "
                                           << c.cameraReturns << " (camera at " << camAt.x << ", " << camAt.y << ")";
        // Sequences still running from this case are stopped, so that they cannot change the flag
        // or the camera during the next one.
        gc->stopAllSequences();
    }
}

TEST_F(BulletCollision2DTest, DestroyParentRemovesTheRootButNeverACharacter) {
    engine::SceneObject* root = scene().createObject("Root");
    // Half a unit inside the right edge and without a velocity, so the shell is not ended by
    // leaving the map before the direct call below.
    root->transform().setPosition({9.5f, 0, 0});
    engine::SceneObject* shell = scene().createObject("Shell", root);
    auto* b = shell->addComponent<BulletCollision2D>();
    b->_DestroyParent = true;
    engine::Ref<engine::SceneObject> rootRef(root);
    frames(1);
    // Ends the projectile directly, without a contact. No explosion template is assigned here,
    // since only the removal of objects is examined.
    b->CollionActive();
    frames(1);
    EXPECT_FALSE(rootRef) << "_DestroyParent removes the projectile's root";

    // The same setup with a character as the parent: the flag is set again, yet only the held
    // object may go. Were the parent removed here, a shot would delete the character holding it.
    engine::SceneObject* hero = character("Hero", "Player", {0, 0, 0}, true);
    engine::SceneObject* held = scene().createObject("Held", hero);
    auto* h = held->addComponent<BulletCollision2D>();
    h->_DestroyParent = true;
    engine::Ref<engine::SceneObject> heroRef(hero), heldRef(held);
    frames(1);
    h->CollionActive();
    frames(1);
    EXPECT_TRUE(heroRef) << "a character is never removed as a projectile's parent";
    EXPECT_FALSE(heldRef) << "the projectile itself goes";
}

// One projectile left alone for `waitSeconds`, after which it must or must not have detonated.
struct FuseCase {
    const char* name;
    engine::Vec2 velocity;
    float gravity;
    float waitSeconds;
    bool explodes;
};

TEST_F(BulletCollision2DTest, FuseDetonatesRestingOrOldProjectiles) {
    // Each pair brackets one limit: 1.5 s and 2.2 s lie around the 2 s of rest, 11 s and 12.3 s
    // around the 12 s life. Starting at x = -5 with speed 0.5, the moving probe is only at about x
    // = 1.15 after 12.3 s, so leaving the map cannot be what ends it.
    const FuseCase cases[] = {
        {"resting 2.2 s", {0, 0}, 0.0f, 2.2f, true},
        {"resting 1.5 s", {0, 0}, 0.0f, 1.5f, false},
        // Slow circling in the frame without ever resting: only the 12 s life ends it.
        {"moving 11 s", {0.5f, 0}, 0.0f, 11.0f, false},
        {"moving 12.3 s", {0.5f, 0}, 0.0f, 12.3f, true},
    };
    for (const FuseCase& c : cases) {
        engine::Ref<BulletCollision2D> shot(probe({-5, 0, 0}, c.velocity, true, c.gravity));
        seconds(c.waitSeconds);
        EXPECT_EQ(!shot, c.explodes) << c.name << ": detonated " << c.explodes;
        EXPECT_EQ(explosions(), c.explodes ? 1u : 0u) << c.name << ": explosion where it is " << c.explodes;
        if (shot) scene().destroy(&shot->object());
        // The second case expects no explosion right after one that created one, so the explosions
        // are cleared here as well as any surviving shot.
        for (engine::SceneObject* e : named("ExplosionBazooka")) scene().destroy(e);
        frames(1);
    }
}

TEST_F(BulletCollision2DTest, FuseWaitsForTheShot) {
    engine::SceneObject* hero = character("Hero", "Player", {0, 0, 0}, true);
    engine::SceneObject* w = scene().instantiate(*load("templates/weapons/Slot0.json"), {0, 0, 0},
                                                 glm::identity<engine::Quat>(), hero);
    ASSERT_NE(w, nullptr);
    engine::Ref<engine::SceneObject> held(w);
    // Longer than the 2 s of rest that would detonate a fired projectile, so a fuse that ran in
    // the hand would show here.
    seconds(3.0f);
    EXPECT_TRUE(held) << "a weapon in the hand is no projectile: the fuse does not run";
    EXPECT_EQ(explosions(), 0u) << "nothing explodes in the hand";
    // A zero argument gives the shot no motion of its own. With gravity off as well it stays at
    // rest, and the fuse can count from the moment of firing.
    w->getComponent<WeaponController>()->EnemyShooter({0, 0, 0});
    w->getComponent<engine::RigidBody>()->setGravityScale(0.0f);  // rests where it was fired
    seconds(2.3f);
    EXPECT_FALSE(held) << "fired and resting for 2 s, it detonates";
    EXPECT_EQ(explosions(), 1u) << "the fuse creates the explosion";
}

TEST_F(BulletCollision2DTest, BulletControllerTurnsOnlyInFlight) {
    engine::SceneObject* hero = character("Hero", "Player", {0, 0, 0}, true);
    engine::SceneObject* w = scene().instantiate(*load("templates/weapons/Slot0.json"), {0, 0, 0},
                                                 glm::identity<engine::Quat>(), hero);
    frames(2);
    // A step of (1, 1) is motion at 45 degrees. If the weapon turned along its motion while held,
    // the angle checked below would no longer be 0.
    hero->transform().setPosition({1, 1, 0});  // the character walks up-right with the weapon
    frames(2);
    auto* box = w->getComponentInChildren<engine::BoxCollider>(true);
    EXPECT_FALSE(box->enabled()) << "the collider stays off in the hand";
    EXPECT_NEAR(w->transform().eulerAngles().z, 0.0f, 1e-3f) << "the weapon in the hand does not turn with the walk";
    // The weapon is at (1, 1) by now. The expected 90 degrees fits an argument that gives the
    // launch direction; heading for the point (0, 8) would give about 98 degrees.
    w->getComponent<WeaponController>()->EnemyShooter({0, 8, 0});
    w->getComponent<engine::RigidBody>()->setGravityScale(0.0f);
    frames(3);
    EXPECT_NEAR(w->transform().eulerAngles().z, 90.0f, 0.1f) << "in flight the projectile points along its motion";
    EXPECT_TRUE(box->enabled()) << "in flight the collider is on";
}

}  // namespace
