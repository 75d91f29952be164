// Damage: the activation delay, ignored amounts, the message to the hierarchy, destruction with
// and without a replacement, the fresh start of every piece after a split, damage from collisions,
// and sprites chosen by damage.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "PieceFixture.h"
#include "engine/data/AssetStore.h"
#include "engine/data/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Contacts.h"
#include "engine/physics/RigidBody.h"
#include "toolkit/core/Quarn_Damageable.h"
#include "toolkit/splitting/Quarn_DamageOnCollision.h"
#include "toolkit/splitting/Quarn_SwappableSprite.h"

using namespace splittest;

namespace {

/// Records the damage messages and the collision contacts its object receives.
class DamageLog : public engine::Component {
public:
    // Amounts in the order received, with their sign.
    std::vector<float> damages;
    // One speed per contact in order of arrival, from which the collision test works out the
    // expected damage by itself.
    std::vector<float> contactSpeeds;
    void OnDamageInflicted(float amount) { damages.push_back(amount); }
    static void describe(engine::TypeBuilder<DamageLog>& t) {
        // Ties the message name to the method, so that a message sent by name reaches this log.
        t.receiver("OnDamageInflicted", &DamageLog::OnDamageInflicted);
    }

protected:
    void OnCollisionContact(const engine::CollisionContact& contact) override {
        // Only the length is kept, so the speed is never negative, whichever way the bodies met.
        contactSpeeds.push_back(glm::length(contact.relativeVelocity));
    }
};

class DamageableTest : public PieceFixture {
protected:
    void SetUp() override {
        PieceFixture::SetUp();
        engine::TypeRegistry::instance().add<DamageLog>("DamageLog");
    }
    // The log goes on the same object as the damageable, so that messages and contacts both reach
    // it and LogOf can find it from any component there. ActivateDelay keeps its default; a test
    // that wants damage to count at once sets it to 0.
    Quarn_Damageable* MakeDamageable(const std::string& name = "Crate") {
        engine::SceneObject* o = scene().createObject(name);
        o->addComponent<DamageLog>();
        return o->addComponent<Quarn_Damageable>();
    }
    static DamageLog* LogOf(engine::Component* c) { return c->object().getComponent<DamageLog>(); }

    /// A one-sprite image for the swappable sprite tests.
    static engine::Sprite* MakeSpriteAsset() {
        // Each call makes a new sprite, so the tests can tell sprites apart by pointer alone.
        return engine::Sprite::create(engine::Texture::create(2, 2), engine::RectF{0.0f, 0.0f, 2.0f, 2.0f});
    }
};

}  // namespace

TEST_F(DamageableTest, DamageCountsOnlyOnceTheObjectIsOldEnough) {
    Quarn_Damageable* d = MakeDamageable();
    engine::SceneObject* child = scene().createObject("Part", &d->object());
    auto* childLog = child->addComponent<DamageLog>();

    d->InflictDamage(5.0f);
    // The default delay is half a second. Two steps of 0.25 add up to 0.5 without rounding, so the
    // second one lands exactly on the boundary.
    frame(0.25f);
    d->InflictDamage(5.0f);
    EXPECT_FLOAT_EQ(d->Age, 0.25f) << "the age grows by the frame time";
    EXPECT_FLOAT_EQ(d->Damage, 0.0f) << "younger than ActivateDelay: ignored";
    frame(0.25f);
    d->InflictDamage(5.0f);
    EXPECT_FLOAT_EQ(d->Damage, 5.0f) << "at exactly ActivateDelay the damage counts";

    // A NaN that got through would make the sum NaN for good, since every later addition keeps it.
    const float ignored[] = {0.0f, std::numeric_limits<float>::quiet_NaN()};
    for (float amount : ignored) d->InflictDamage(amount);
    d->InflictDamage(-2.0f);
    EXPECT_FLOAT_EQ(d->Damage, 3.0f) << "zero and NaN are ignored; a negative amount is not";
    // The list also shows that the two early calls, at ages 0 and 0.25, sent no message.
    EXPECT_EQ(LogOf(d)->damages, (std::vector<float>{5.0f, -2.0f})) << "only accepted amounts are announced";
    EXPECT_EQ(childLog->damages, LogOf(d)->damages) << "descendants hear the same messages";
}

TEST_F(DamageableTest, ReachingTheLimitDestroysOnlyWhenAllowedAndLeavesTheReplacement) {
    struct Case {
        const char* what;
        bool allow;
        bool replace;
        bool destroyed;
    };
    const Case cases[] = {
        {"destruction not allowed", false, true, false},
        {"destruction allowed", true, false, true},
        {"destruction allowed, with a replacement", true, true, true},
    };
    for (const Case& c : cases) {
        engine::SceneObject* debris = engine::Scene::templates().createObject("Debris");
        // The debris is created in the templates scene, not in the test's own, and adopt takes
        // over the Template through the unique_ptr, leaving a plain pointer to assign.
        engine::Template* debrisTemplate = engine::AssetStore::adopt(std::make_unique<engine::Template>(debris));
        engine::SceneObject* parent = scene().createObject("Shelf");
        parent->transform().setPosition({10.0f, 0.0f, 0.0f});
        Quarn_Damageable* d = MakeDamageable();
        d->object().setParent(parent, false);
        // Under a parent at x = 10 the world position is (11, 2, 0). With the parent away from the
        // origin, a replacement that mixed up local and world coordinates would stand in the wrong
        // place.
        d->object().transform().setLocalPosition({1.0f, 2.0f, 0.0f});
        d->object().transform().setLocalRotation(engine::rotationZ(30.0f));
        d->ActivateDelay = 0.0f;
        d->AllowDestruction = c.allow;
        d->DamageLimit = 10.0f;
        if (c.replace) d->ReplaceWith = debrisTemplate;

        d->InflictDamage(9.5f);
        EXPECT_FALSE(d->object().destroyPending()) << c.what << ": below the limit the object stays";
        // 9.5 + 0.5 reaches the limit of 10 exactly. The next 20 arrives while the object may
        // already be waiting for its removal, and must not produce a second replacement.
        d->InflictDamage(0.5f);
        d->InflictDamage(20.0f);
        EXPECT_FLOAT_EQ(d->Damage, 30.0f) << c.what << ": damage keeps counting";
        EXPECT_EQ(d->object().destroyPending(), c.destroyed) << c.what << ": destroyed at the limit";
        // No frame has run since the damage, so the object itself is still among the children even
        // when its destruction is pending; hence the 1 taken off the count.
        const auto copies = parent->children();
        const int replacements = static_cast<int>(copies.size()) - 1;
        EXPECT_EQ(replacements, c.allow && c.replace ? 1 : 0) << c.what << ": one replacement, once";
        for (engine::SceneObject* r : copies) {
            if (r == &d->object()) continue;
            EXPECT_NEAR(glm::distance(r->transform().position(), glm::vec3(11.0f, 2.0f, 0.0f)), 0.0f, 1e-5f)
                << c.what << ": the replacement stands where the object stood";
            EXPECT_NEAR(r->transform().eulerAngles().z, 30.0f, 1e-3f) << c.what << ": turned as it was";
        }
        Reset();
    }
}

TEST_F(DamageableTest, EveryPieceOfASplitStartsAfreshAndImmune) {
    // Columns 0 to 4 and 7 to 11 are solid with a gap between them, so the islands are apart from
    // the start and no cut is needed.
    Quarn_DestructibleSprite* d = MakeSplittable(Boxes(12, 4, {{0, 0, 5, 4}, {7, 0, 12, 4}}));
    auto* damageable = d->object().addComponent<Quarn_Damageable>();
    // Two steps of 0.25 bring the age to the default delay of 0.5; without them the 40 damage
    // would be ignored and there would be nothing to reset.
    frame(0.25f);
    frame(0.25f);
    damageable->InflictDamage(40.0f);
    ASSERT_FLOAT_EQ(damageable->Damage, 40.0f) << "damage before the split";

    Stamped(d);
    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u) << "the two islands split";
    // Covers the object that took the damage as well as its clone: both must be reset, not just
    // the new one.
    for (Quarn_Destructible* p : pieces) {
        auto* pd = p->getComponent<Quarn_Damageable>();
        EXPECT_FLOAT_EQ(pd->Damage, 0.0f) << p->object().name() << ": damage back to 0";
        EXPECT_FLOAT_EQ(pd->Age, 0.0f) << p->object().name() << ": age back to 0";
        // With the age back at 0 and the default delay in force, this amount comes too early to
        // count.
        pd->InflictDamage(1.0f);
        EXPECT_FLOAT_EQ(pd->Damage, 0.0f) << p->object().name() << ": immune again";
    }
}

TEST_F(DamageableTest, CollisionsInflictTheirRelativeSpeedScaled) {
    struct Case {
        const char* what;
        float scale, threshold;
        bool damaged;
    };
    // The threshold is compared with the scaled speed, not the raw one: at scale 2.5 a contact at
    // speed 0.5 gives 1.25 and passes a threshold of 1.
    const Case cases[] = {
        {"default scale and threshold", 1.0f, 1.0f, true},
        {"scaled", 2.5f, 1.0f, true},
        {"threshold above the impact", 1.0f, 1000.0f, false},
    };
    for (const Case& c : cases) {
        engine::Physics::install();
        engine::SceneObject* ground = scene().createObject("Ground");
        ground->transform().setPosition({0.0f, -0.5f, 0.0f});
        ground->addComponent<engine::BoxCollider>()->setSize({20.0f, 1.0f});

        Quarn_Damageable* d = MakeDamageable();
        d->ActivateDelay = 0.0f;
        // The box is 1 unit high and centred at 3, so its underside starts at 2.5 above the
        // ground's top at y = 0.
        d->object().transform().setPosition({0.0f, 3.0f, 0.0f});
        d->object().addComponent<engine::RigidBody>();
        d->object().addComponent<engine::BoxCollider>()->setSize({1.0f, 1.0f});
        auto* onCollision = d->object().addComponent<Quarn_DamageOnCollision>();
        onCollision->DamageScale = c.scale;
        onCollision->DamageThreshold = c.threshold;
        frames(90);

        const DamageLog* log = LogOf(d);
        ASSERT_FALSE(log->contactSpeeds.empty()) << c.what << ": the crate hits the ground";
        float expected = 0.0f;
        // Repeats the component's rule on the logged contacts. Several contacts can occur within
        // the 90 frames, so the expected damage is a sum, and those below the threshold add
        // nothing.
        for (float speed : log->contactSpeeds)
            if (speed * c.scale >= c.threshold) expected += speed * c.scale;
        EXPECT_GT(log->contactSpeeds.front(), 5.0f) << c.what << ": a fall of 2.5 units lands hard";
        EXPECT_NEAR(d->Damage, expected, 1e-4f) << c.what << ": speed x scale of every contact past the threshold";
        EXPECT_EQ(d->Damage > 0.0f, c.damaged) << c.what << ": damaged";
        Reset();
    }
}

TEST_F(DamageableTest, SwappableSpriteShowsTheHighestLevelReached) {
    // Levels (requirement, sprite): (0, A), (50, B), (50, C), (20, D).
    struct Case {
        float damage;
        int shown;  // index of the level whose sprite shows
        const char* what;
    };
    const Case cases[] = {
        {10.0f, 0, "10: only the first level is reached"},
        {20.0f, 3, "20: the 20 level, listed last"},
        {49.0f, 3, "49: still the 20 level"},
        {60.0f, 2, "60: of the two 50 levels the later one"},
    };
    // Deliberately unsorted and with a tie, so that neither the first nor the last level reached
    // is always right. At 60 all four are reached, the highest requirement is 50, and of its two
    // levels the later one, index 2, wins; at 49 only 0 and 20 are reached, which gives index 3.
    const float requirements[] = {0.0f, 50.0f, 50.0f, 20.0f};
    for (const Case& k : cases) {
        Quarn_Damageable* d = MakeDamageable();
        d->ActivateDelay = 0.0f;
        // The renderer gets no sprite, so there is no shown sprite for the swappable component to
        // start from. The index in shown refers to the local list of sprites, not to the
        // component's DamageLevels.
        d->object().addComponent<engine::SpriteRenderer>();
        auto* swap = d->object().addComponent<Quarn_SwappableSprite>();
        std::vector<engine::Sprite*> sprites;
        for (float required : requirements) {
            sprites.push_back(MakeSpriteAsset());
            swap->AddDamageLevel(sprites.back(), required);
        }
        // The new sprite has to show as soon as the damage is inflicted: no frame runs before the
        // check.
        d->InflictDamage(k.damage);
        EXPECT_EQ(d->getComponent<engine::SpriteRenderer>()->sprite.get(), sprites[k.shown]) << k.what;
        Reset();
    }
}

TEST_F(DamageableTest, SwappableSpriteStartsFromTheSpriteShownAtCreation) {
    engine::Sprite* intact = MakeSpriteAsset();
    engine::Sprite* cracked = MakeSpriteAsset();
    Quarn_Damageable* d = MakeDamageable();
    d->ActivateDelay = 0.0f;
    // The sprite must be on the renderer before the swappable component is added, because the
    // first level is taken from it at that moment.
    d->object().addComponent<engine::SpriteRenderer>()->sprite = intact;
    auto* swap = d->object().addComponent<Quarn_SwappableSprite>();
    ASSERT_EQ(swap->DamageLevels.size(), 1u) << "the shown sprite becomes the first level";
    EXPECT_EQ(swap->DamageLevels[0].Sprite.get(), intact) << "holding that sprite";
    EXPECT_FLOAT_EQ(swap->DamageLevels[0].DamageRequired, 0.0f) << "from no damage on";

    swap->AddDamageLevel(cracked, 30.0f);
    auto* renderer = d->getComponent<engine::SpriteRenderer>();
    d->InflictDamage(30.0f);
    EXPECT_EQ(renderer->sprite.get(), cracked) << "30 damage shows the cracked sprite";
    // 30 + 10 = 40 reaches the new level exactly. Its null sprite counts as a result of its own;
    // the renderer does not fall back to the cracked sprite of the level below.
    swap->AddDamageLevel(nullptr, 40.0f);
    d->InflictDamage(10.0f);
    EXPECT_EQ(renderer->sprite.get(), nullptr) << "a level without a sprite shows none";
}
