// Poison, the poison glow, rising particles, the driller's animation events and the cluster burst.
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/weapons/AniDrillerController.h"
#include "game/weapons/BulletCollision2D.h"
#include "game/weapons/BulletPoison.h"
#include "game/weapons/ClusterBurst.h"
#include "game/weapons/GlowPoisonController.h"
#include "game/weapons/ParticleCrossController.h"
#include "game/weapons/ParticleSkullSmallController.h"
#include "tests/game/weapons/WeaponFixture.h"

namespace {

using EffectsTest = WeaponFixture;

/// A trigger ring at `at` carrying BulletPoison with the game's poison effect.
engine::SceneObject* poisonRing(engine::Scene& scene, engine::Vec3 at, float radius) {
    // The ring does nothing until frames run: the template is assigned right after the component
    // is added, and callers must step the scene before a touch can count.
    engine::SceneObject* o = scene.createObject("PoisonRing");
    o->setTag("Explosion_Poison");
    o->transform().setPosition(at);
    auto* c = o->addComponent<engine::CircleCollider>();
    c->setRadius(radius);
    c->setTrigger(true);
    o->addComponent<BulletPoison>()->poisonTemplate =
        engine::AssetStore::load<engine::Template>("templates/weapons/PoisonEffect.json");
    return o;
}

TEST_F(EffectsTest, PoisonReachesEveryCharacterTouchedAndStacks) {
    engine::SceneObject* hero = character("Hero", "Player", {0, 0, 0}, true);
    engine::SceneObject* foe = character("Foe", "Enemy", {1, 0, 0});
    engine::SceneObject* far = character("Far", "Enemy", {6, 0, 0});
    // Centre 0.5 and radius 1.2 cover x from -0.7 to 1.7. That includes the characters at 0 and 1
    // and leaves out the one at 6.
    engine::Ref<engine::SceneObject> first(poisonRing(scene(), {0.5f, 0, 0}, 1.2f));
    frames(3);
    EXPECT_TRUE(hero->getComponent<Player>()->isPoison) << "the acting character is poisoned too";
    EXPECT_TRUE(foe->getComponent<Player>()->isPoison) << "a touched enemy is poisoned";
    EXPECT_FALSE(far->getComponent<Player>()->isPoison) << "an untouched character is not";
    EXPECT_EQ(foe->getComponentsInChildren<GlowPoisonController>().size(), 1u) << "one effect per touch";
    // The first ring goes before the second is made, so the second effect on the enemy can only
    // come from the new touch.
    scene().destroy(first.get());
    frames(2);
    poisonRing(scene(), {1, 0, 0}, 0.5f);
    frames(3);
    EXPECT_EQ(foe->getComponentsInChildren<GlowPoisonController>().size(), 2u) << "a second touch adds a second effect";
}

TEST_F(EffectsTest, PoisonShellCloudPoisonsWhoStandsInIt) {
    engine::SceneObject* near = character("Near", "Enemy", {0.8f, 0, 0});
    engine::SceneObject* far = character("Far", "Enemy", {5, 0, 0});
    // Here the poison comes from the game's own explosion template rather than the hand-built
    // ring, so its collider and poison settings are tested too: 0.8 must lie inside the cloud and
    // 5 outside.
    scene().instantiate(*load("templates/weapons/ExplosionPoison.json"), {0, 0, 0}, glm::identity<engine::Quat>());
    frames(3);
    EXPECT_TRUE(near->getComponent<Player>()->isPoison) << "a character in the cloud is poisoned";
    EXPECT_EQ(near->getComponentsInChildren<GlowPoisonController>().size(), 1u) << "and carries the glow";
    EXPECT_FALSE(far->getComponent<Player>()->isPoison) << "a character outside the cloud is not";
}

TEST_F(EffectsTest, GlowSpawnsSkullsHalfASecondApartAtItsPositions) {
    // A fixed seed makes the random choices the same on every run.
    engine::Random::seed(7);
    engine::SceneObject* hero = character("Hero", "Player", {2, 1, 0});
    engine::SceneObject* glow = scene().instantiate(*load("templates/weapons/PoisonEffect.json"), {2, 1, 0},
                                                    glm::identity<engine::Quat>(), hero);
    auto* g = glow->getComponent<GlowPoisonController>();
    ASSERT_EQ(g->posParticle.size(), 3u) << "three skull positions";
    std::vector<engine::Vec3> spots;
    // World positions are taken once, before any skull appears; they stay valid because the
    // character does not move during the test.
    for (auto& p : g->posParticle) spots.push_back(p->transform().position());
    size_t seen = 0;
    // Far enough in the past that the first skull passes the half-second check. It also serves as
    // the mark for "none seen", which the last check rules out.
    int lastFrame = -1000;
    for (int f = 0; f < 200; ++f) {
        frames(1);
        const std::vector<engine::SceneObject*> skulls = named("SkullSmall");
        // Only growth in the number of skulls counts as a new one. The count is stored anew after
        // every frame, so skulls that fade away do not hide the next arrival.
        if (skulls.size() > seen) {
            EXPECT_EQ(skulls.size(), seen + 1) << "one skull at a time";
            EXPECT_GE((f - lastFrame) * kFrame, 0.5f - 1e-3f) << "skulls at least 0.5 s apart";
            // Takes the last entry as the newest skull, which relies on `named` listing objects in
            // the order they were created.
            const engine::SceneObject* s = skulls.back();
            const engine::Vec3 at = s->transform().position();  // it has not risen yet in its first frame
            const bool onSpot = std::any_of(spots.begin(), spots.end(), [&](const engine::Vec3& p) {
                return glm::length(engine::Vec2(p - at)) < 1e-4f;
            });
            EXPECT_TRUE(onSpot) << "a skull appears at one of the glow's positions";
            lastFrame = f;
        }
        seen = skulls.size();
    }
    EXPECT_GE(lastFrame, 0) << "skulls appeared";
}

TEST_F(EffectsTest, ParticlesRiseFadeAndGoAfterTwoUnits) {
    engine::SceneObject* o = scene().createObject("Cross");
    o->transform().setPosition({1, 1, 0});
    auto* r = o->addComponent<engine::SpriteRenderer>();
    auto* p = o->addComponent<ParticleCrossController>();
    p->speed = 2.0f;
    p->a = 0.01f;
    engine::Ref<engine::SceneObject> ref(o);
    // At speed 2, half a second lifts it from y = 1 to y = 2. The alpha check counts 30 frames in
    // that time: 1 - 30 * 0.01 = 0.7.
    seconds(0.5f);
    EXPECT_NEAR(o->transform().position().y, 2.0f, 0.05f) << "rises at speed";
    EXPECT_NEAR(r->color.a, 1.0f - 0.01f * 30, 0.02f) << "loses a per frame";
    // 1.1 s in total would be a rise of 2.2 units, just past the limit of 2. Only the Ref is used
    // from here on, as the object is gone.
    seconds(0.6f);
    EXPECT_FALSE(ref) << "gone after rising 2 units";
}

TEST_F(EffectsTest, DrillerAnimationShowsTheEndBlastThenRemovesItself) {
    engine::SceneObject* d = scene().instantiate(*load("templates/weapons/DrillerBore.json"), {0, 0, 0},
                                                 glm::identity<engine::Quat>());
    ASSERT_NE(d, nullptr);
    auto* drill = d->getComponent<AniDrillerController>();
    ASSERT_NE(drill, nullptr);
    ASSERT_EQ(drill->listExplosion.size(), 1u) << "one end blast";
    // Held through a Ref because the blast may go away with the driller; the check below tests
    // that it exists before asking whether it is active.
    engine::Ref<engine::SceneObject> blast(drill->listExplosion[0].get());
    engine::Ref<engine::SceneObject> ref(d);
    EXPECT_FALSE(blast->activeSelf()) << "the end blast waits for the animation";
    // The two waits bracket the events: the blast must show by 0.65 s with the driller still
    // there, and the driller must be gone by 1.05 s.
    seconds(0.65f);
    EXPECT_TRUE(blast && blast->activeSelf()) << "ShowExplosion event shows the end blast";
    EXPECT_TRUE(ref) << "the driller stays until its Destroy event";
    seconds(0.4f);
    EXPECT_FALSE(ref) << "the Destroy event removes the driller";
}

TEST_F(EffectsTest, ClusterBurstThrowsBombletsInAFanUpward) {
    engine::SceneObject* o = scene().createObject("Burst");
    o->transform().setPosition({1, 0, 0});
    o->transform().setEulerAngles({0, 0, 135});  // the shell's rotation does not turn the fan
    auto* c = o->addComponent<ClusterBurst>();
    // The fields are filled in before the first frame, which is when the burst throws its
    // bomblets.
    c->bomblet = load("templates/weapons/ClusterBomblet.json");
    c->count = 3;
    c->speed = 4.0f;
    c->spread = 90.0f;
    frames(1);
    std::vector<engine::SceneObject*> bomblets = named("ClusterBomblet");
    ASSERT_EQ(bomblets.size(), 3u) << "three bomblets";
    // Three bomblets over 90 degrees are 90 / 2 = 45 apart and centred on straight up: 45, 90 and
    // 135 degrees. At speed 4 this gives sideways speeds of about 2.83, 0 and -2.83, so the fan
    // runs from right to left.
    const float expectVx[3] = {4.0f * std::cos(glm::radians(45.0f)), 0.0f, 4.0f * std::cos(glm::radians(135.0f))};
    for (int i = 0; i < 3; ++i) {
        const engine::Vec2 v = bomblets[static_cast<size_t>(i)]->getComponent<engine::RigidBody>()->velocity();
        EXPECT_NEAR(v.x, expectVx[i], 0.1f) << "bomblet " << i << " heading";
        // The outer two start with about 2.83 upward, so the bound of 2 leaves room for gravity
        // during the first frame.
        EXPECT_GT(v.y, 2.0f) << "bomblet " << i << " thrown upward";
    }
    // Further frames must not add bomblets: a burst that repeated every tick would show a higher
    // count here.
    frames(3);
    EXPECT_EQ(named("ClusterBomblet").size(), 3u) << "the burst acts once";
}

}  // namespace
