// Contact behaviours and timed removal: spawning on hard enough hits with a cooldown, replacing
// an object by a template on collision or trigger contact, and fading out before removal.
#include "SamplesFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Contacts.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/samples/Quarn_DestroyAfterTime.h"
#include "toolkit/samples/Quarn_ReplaceOnCollision.h"
#include "toolkit/samples/Quarn_ReplaceOnTrigger.h"
#include "toolkit/samples/Quarn_SpawnOnCollision.h"

using namespace samplestest;
using engine::Vec2;
using engine::Vec3;

namespace {

// Gives the contact tests a fresh template to spawn and two ways to cause a contact: Hit hands a
// made-up one straight to a component, while BallOverGround sets up bodies for the physics to
// bring together.
class ContactBehavioursTest : public SamplesFixture {
protected:
    void SetUp() override {
        SamplesFixture::SetUp();
        // MakeTemplate also reports the template's root object through this pointer; the tests
        // here need only the template.
        engine::SceneObject* root = nullptr;
        puff = MakeTemplate("Puff", &root);
    }

    /// A collision contact reaching `c` with this relative velocity, first touching at `point`.
    static void Hit(engine::Component& c, Vec2 relativeVelocity, Vec2 point = Vec2(1.0f, 2.0f)) {
        // Going through the component hook skips the simulation, so the speed and the points are
        // exactly those given and the limits can be tested without tolerance.
        engine::CollisionContact contact;
        contact.relativeVelocity = relativeVelocity;
        // The second point lies 0.5 to the right, so a behaviour that used the last point or the
        // average would spawn in a visibly different place.
        contact.points = {point, point + Vec2(0.5f, 0.0f)};
        engine::ComponentHooks::collisionContact(c, contact);
    }

    /// A dynamic ball of radius 0.25 at height `y` above a static box whose top is at y = 0.
    engine::SceneObject* BallOverGround(float y) {
        engine::SceneObject* ground = scene().createObject("Ground");
        // The box is 1 high and centred at -0.5, which puts its top at 0. A ball at height y with
        // radius 0.25 therefore falls y - 0.25 before it touches.
        ground->transform().setPosition(Vec3(0.0f, -0.5f, 0.0f));
        ground->addComponent<engine::BoxCollider>()->setSize(Vec2(20.0f, 1.0f));
        engine::SceneObject* ball = scene().createObject("Ball");
        ball->transform().setPosition(Vec3(0.0f, y, 0.0f));
        ball->addComponent<engine::RigidBody>();
        ball->addComponent<engine::CircleCollider>()->setRadius(0.25f);
        return ball;
    }

    // Set anew by SetUp for each test and null before that; tests wrap it in a Ref when they
    // assign it to a behaviour.
    engine::Template* puff = nullptr;
};

}  // namespace

TEST_F(ContactBehavioursTest, SpawnOnCollisionNeedsEnoughRelativeSpeedAndWaitsOutItsCooldown) {
    engine::SceneObject* o = scene().createObject("Bumper");
    // The z of 3 and the turn of 30 degrees tell the sources apart: the copy must take its
    // rotation from this object but its position from the contact, with z 0.
    o->transform().setPosition(Vec3(0.0f, 0.0f, 3.0f));
    o->transform().setRotation(engine::rotationZ(30.0f));
    auto* spawner = o->addComponent<Quarn_SpawnOnCollision>();
    spawner->Spawn = engine::Ref<engine::Template>(puff);
    spawner->RelativeVelocityRequired = 2.0f;
    spawner->SpawnCooldown = 0.5f;

    Hit(*spawner, Vec2(1.0f, 1.0f));
    EXPECT_TRUE(Named("Puff(Clone)").empty()) << "a relative speed of 1.41 is below the 2 required";

    Hit(*spawner, Vec2(0.0f, -2.0f), Vec2(4.0f, -1.0f));
    auto puffs = Named("Puff(Clone)");
    ASSERT_EQ(puffs.size(), 1u) << "a relative speed of exactly 2 spawns";
    const Vec3 at = puffs.front()->transform().position();
    EXPECT_EQ(at, Vec3(4.0f, -1.0f, 0.0f)) << "spawned at the contact's first point, z 0";
    EXPECT_NEAR(puffs.front()->transform().eulerAngles().z, 30.0f, 1e-3f) << "spawned with the object's rotation";

    frames(10);  // 0.2 s
    // A speed of 9 is far above the 2 required, so the cooldown alone can hold this spawn back.
    Hit(*spawner, Vec2(0.0f, -9.0f));
    EXPECT_EQ(Named("Puff(Clone)").size(), 1u) << "inside the 0.5 s cooldown nothing spawns";

    // Together with the 10 frames before, that is 26 x 0.02 = 0.52 s, just past the 0.5 s
    // cooldown.
    frames(16);  // 0.52 s after the spawn
    Hit(*spawner, Vec2(0.0f, -9.0f));
    EXPECT_EQ(Named("Puff(Clone)").size(), 2u) << "after the cooldown a hit spawns again";

    spawner->Spawn.reset();
    // These 30 frames, 0.6 s, let the cooldown run out, so the missing template is the only reason
    // left for not spawning.
    frames(30);
    Hit(*spawner, Vec2(0.0f, -9.0f));
    EXPECT_EQ(Named("Puff(Clone)").size(), 2u) << "without a template nothing spawns";
}

namespace {

// One hit and its outcome: whether a copy appears. The object itself is expected to go in each
// case, so that needs no field.
struct ReplaceCase {
    const char* name;
    float required;
    Vec2 relativeVelocity;
    bool withSpawn;
    bool spawns;
};

class ReplaceOnCollisionTest : public ContactBehavioursTest, public ::testing::WithParamInterface<ReplaceCase> {};

}  // namespace

TEST_P(ReplaceOnCollisionTest, TheObjectGoesAndAHardEnoughHitLeavesTheTemplate) {
    const ReplaceCase& c = GetParam();
    engine::SceneObject* o = scene().createObject("Shell");
    auto* replace = o->addComponent<Quarn_ReplaceOnCollision>();
    replace->RelativeVelocityRequired = c.required;
    if (c.withSpawn) replace->Spawn = engine::Ref<engine::Template>(puff);
    // The Ref turns false once the object is destroyed, while the raw pointer o would then dangle
    // and must not be read.
    engine::Ref<engine::SceneObject> shell(o);

    Hit(*replace, c.relativeVelocity);
    // No frame has run since the first hit, so the component still receives this one. It must
    // notice that it has already been replaced, or two copies would appear.
    Hit(*replace, c.relativeVelocity);  // a second contact of the same step
    frame();
    EXPECT_FALSE(shell) << c.name << ": the object is destroyed by any collision";
    EXPECT_EQ(Named("Puff(Clone)").size(), c.spawns ? 1u : 0u)
        << c.name << (c.spawns ? ": one copy for the first contact only" : ": nothing is spawned");
}

// The limit is inclusive: (3, -4) has length 5 and spawns at a required 5, while (3, -3.9) has
// length 4.92 and does not.
INSTANTIATE_TEST_SUITE_P(Hits, ReplaceOnCollisionTest,
                         ::testing::Values(ReplaceCase{"any speed by default", 0.0f, Vec2(0.0f, 0.0f), true, true},
                                           ReplaceCase{"fast enough", 5.0f, Vec2(3.0f, -4.0f), true, true},
                                           ReplaceCase{"too slow", 5.0f, Vec2(3.0f, -3.9f), true, false},
                                           ReplaceCase{"no template", 0.0f, Vec2(0.0f, -9.0f), false, false}));

TEST_F(ContactBehavioursTest, AFallingShellIsReplacedWhereItLands) {
    engine::SceneObject* ball = BallOverGround(3.0f);
    auto* replace = ball->addComponent<Quarn_ReplaceOnCollision>();
    replace->Spawn = engine::Ref<engine::Template>(puff);
    replace->RelativeVelocityRequired = 4.0f;
    engine::Ref<engine::SceneObject> shell(ball);

    // Stops as soon as the shell is gone and gives up after 100 frames, so a shell that never
    // lands fails the next check instead of looping forever.
    for (int i = 0; i < 100 && shell; ++i) frame();
    ASSERT_FALSE(shell) << "the shell hit the ground and was removed";
    const auto puffs = Named("Puff(Clone)");
    ASSERT_EQ(puffs.size(), 1u) << "a fall from 3 units hits at about 7 units per second, above the 4 required";
    const Vec3 at = puffs.front()->transform().position();
    EXPECT_NEAR(at.y, 0.0f, 0.05f) << "spawned at the contact point on the ground's top";
    EXPECT_NEAR(at.x, 0.0f, 0.3f) << "spawned under the ball";
}

namespace {

// One combination of settings, the other object's tag and trigger flag, and whether the bolt is
// then expected to be removed.
struct TriggerCase {
    const char* name;
    bool withSpawn;
    bool ignoreSameTag;
    bool canHitTrigger;
    const char* otherTag;
    bool otherIsTrigger;
    bool replaced;  ///< this object destroyed
};

class ReplaceOnTriggerTest : public ContactBehavioursTest, public ::testing::WithParamInterface<TriggerCase> {};

}  // namespace

TEST_P(ReplaceOnTriggerTest, TheContactIsJudgedByTagAndTriggerFlag) {
    const TriggerCase& c = GetParam();
    engine::SceneObject* bolt = scene().createObject("Bolt");
    bolt->setTag("Player");
    bolt->transform().setPosition(Vec3(2.0f, 3.0f, 0.0f));
    bolt->transform().setRotation(engine::rotationZ(45.0f));
    auto* own = bolt->addComponent<engine::CircleCollider>();
    own->setTrigger(true);
    auto* replace = bolt->addComponent<Quarn_ReplaceOnTrigger>();
    if (c.withSpawn) replace->Spawn = engine::Ref<engine::Template>(puff);
    replace->IgnoreSameTag = c.ignoreSameTag;
    replace->CanHitTrigger = c.canHitTrigger;
    engine::SceneObject* target = scene().createObject("Target");
    target->setTag(c.otherTag);
    auto* other = target->addComponent<engine::BoxCollider>();
    other->setTrigger(c.otherIsTrigger);
    // Both objects may be destroyed by the contact, so their fate is read through Refs and not
    // through the raw pointers.
    engine::Ref<engine::SceneObject> boltRef(bolt), targetRef(target);

    // The contact is made by hand with the bolt's own collider first and the one it met as other;
    // tag and trigger flag are judged on other.
    engine::TriggerContact contact;
    contact.collider = own;
    contact.other = other;
    engine::ComponentHooks::triggerContact(*replace, contact);
    frame();

    EXPECT_EQ(!boltRef, c.replaced) << c.name << (c.replaced ? ": the object is removed" : ": the contact is ignored");
    const bool spawned = c.replaced && c.withSpawn;
    const auto puffs = Named("Puff(Clone)");
    // ASSERT ends the test on a wrong count, so front() below is not called on an empty list.
    ASSERT_EQ(puffs.size(), spawned ? 1u : 0u) << c.name << ": a copy only when replaced with a template";
    // Without a template the bolt vanishes alone; with one, the object it met is destroyed too.
    EXPECT_EQ(!targetRef, spawned) << c.name << ": the other object goes only along with a spawn";
    if (spawned) {
        EXPECT_EQ(puffs.front()->transform().position(), Vec3(2.0f, 3.0f, 0.0f)) << c.name << ": in the object's place";
        EXPECT_NEAR(puffs.front()->transform().eulerAngles().z, 45.0f, 1e-3f) << c.name << ": with its rotation";
    }
}

// A contact is ignored in two cases: the tags match while IgnoreSameTag is set, or the other
// collider is a trigger while CanHitTrigger is not. The bolt is tagged "Player", so "Player" rows
// test the first rule and rows with a trigger test the second. Each ignored row has a partner that
// differs in one setting and is replaced.
INSTANTIATE_TEST_SUITE_P(
    Contacts, ReplaceOnTriggerTest,
    ::testing::Values(TriggerCase{"no template", false, false, false, "Enemy", false, true},
                      TriggerCase{"with template", true, false, false, "Enemy", false, true},
                      TriggerCase{"same tag ignored", true, true, false, "Player", false, false},
                      TriggerCase{"other tag with the same-tag rule", true, true, false, "Enemy", false, true},
                      TriggerCase{"same tag allowed", true, false, false, "Player", false, true},
                      TriggerCase{"trigger ignored", true, false, false, "Enemy", true, false},
                      TriggerCase{"trigger allowed", true, false, true, "Enemy", true, true}));

TEST_F(ContactBehavioursTest, ATriggerWithoutTemplateRemovesOnlyItselfInTheWorld) {
    engine::SceneObject* wall = scene().createObject("Wall");
    wall->addComponent<engine::BoxCollider>()->setSize(Vec2(2.0f, 2.0f));
    engine::SceneObject* bolt = scene().createObject("Bolt");
    // The wall reaches from -1 to 1, so the bolt overlaps it from the start, and without gravity
    // it stays there. Here the physics step has to report the contact itself.
    bolt->transform().setPosition(Vec3(0.5f, 0.0f, 0.0f));
    auto* body = bolt->addComponent<engine::RigidBody>();
    body->setGravityScale(0.0f);
    bolt->addComponent<engine::CircleCollider>()->setTrigger(true);
    bolt->addComponent<Quarn_ReplaceOnTrigger>();
    engine::Ref<engine::SceneObject> boltRef(bolt), wallRef(wall);

    frames(5);
    EXPECT_FALSE(boltRef) << "the trigger overlapping the wall removed itself";
    EXPECT_TRUE(wallRef) << "the wall stays when there is no template";
    EXPECT_TRUE(Named("Puff(Clone)").empty()) << "nothing is spawned";
}

namespace {

// A number of frames to run and the alpha expected after them; a negative alpha stands for an
// object that is already gone.
struct FadeCase {
    int frames;           ///< frames of 0.02 s
    float expectedAlpha;  ///< -1: destroyed
};

class FadeTest : public SamplesFixture, public ::testing::WithParamInterface<FadeCase> {};

}  // namespace

TEST_P(FadeTest, FullAlphaUntilTheLastSecondThenALinearFade) {
    const FadeCase& c = GetParam();
    engine::SceneObject* o = scene().createObject("Ember");
    auto* sprite = o->addComponent<engine::SpriteRenderer>();
    sprite->color = engine::Color(0.2f, 0.4f, 0.6f, 1.0f);
    auto* timer = o->addComponent<Quarn_DestroyAfterTime>();
    timer->Seconds = 10.0f;
    timer->FadeOut = true;
    timer->FadeSeconds = 1.0f;
    engine::Ref<engine::SceneObject> ember(o);

    frames(c.frames);
    const float elapsed = static_cast<float>(c.frames) * 0.02f;
    if (c.expectedAlpha < 0.0f) {
        EXPECT_FALSE(ember) << "destroyed after " << elapsed << " s";
        // The sprite went with its object, so the colour checks below must not run.
        return;
    }
    ASSERT_TRUE(ember) << "still there after " << elapsed << " s";
    EXPECT_NEAR(sprite->color.a, c.expectedAlpha, 2e-3f) << "alpha after " << elapsed << " s";
    // Only alpha may change; the three colour parts differ from one another, so a fade that scaled
    // or swapped them would show.
    EXPECT_EQ(sprite->color.r, 0.2f) << "red is kept";
    EXPECT_EQ(sprite->color.g, 0.4f) << "green is kept";
    EXPECT_EQ(sprite->color.b, 0.6f) << "blue is kept";
}

// Alpha is the time left divided by FadeSeconds, at most 1: after 460 frames, 9.2 s, 0.8 s of 10
// remain and alpha is 0.8; after 495 frames it is 0.1. At 445 frames, 8.9 s, the fade has not
// begun. Frame 501 lies at 10.02 s, clear of the exact limit, where rounding of the summed time
// could decide either way.
INSTANTIATE_TEST_SUITE_P(Times, FadeTest,
                         ::testing::Values(FadeCase{1, 1.0f}, FadeCase{250, 1.0f}, FadeCase{445, 1.0f},
                                           FadeCase{460, 0.8f}, FadeCase{475, 0.5f}, FadeCase{495, 0.1f},
                                           FadeCase{501, -1.0f}));
