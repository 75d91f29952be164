// Explosions: one stamp on the first frame tick with the object's angle, and the damage and force
// rays (order, shares, shielding, triggers) against the physics layer.
#include <string>
#include <vector>

#include "ToolkitCoreFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "toolkit/core/Quarn_Damageable.h"
#include "toolkit/core/Quarn_ExplosionDamage.h"
#include "toolkit/core/Quarn_ExplosionForce.h"
#include "toolkit/core/Quarn_ExplosionStamp.h"

using namespace toolkittest;
using engine::Vec2;
using engine::Vec3;

namespace {

// The helpers only build objects and return before a frame has run, so a test can still set fields
// such as Samples, Layers or Size. The explosion then happens in the next frame(), or at once
// where a test calls Explode() itself.
class ExplosionTest : public ToolkitCoreFixture {
protected:
    /// A static box collider centred at `centre`; with a damageable (active at once) unless told otherwise.
    engine::SceneObject* Box(const std::string& name, Vec2 centre, Vec2 size, bool damageable = true, int layer = 0) {
        engine::SceneObject* o = scene().createObject(name);
        o->setLayer(layer);
        o->transform().setPosition(Vec3(centre, 0.0f));
        o->addComponent<engine::BoxCollider>()->setSize(size);
        if (damageable) {
            // With no delay the damage of the very first frame counts; a damageable younger than
            // its ActivateDelay ignores it.
            o->addComponent<Quarn_Damageable>()->ActivateDelay = 0.0f;
            o->addComponent<MessageLog>();
        }
        return o;
    }

    // Returns the component with its default fields, on an object turned by `angle` degrees about
    // Z.
    template <class T>
    T* Explosion(Vec2 at, float angle = 0.0f) {
        engine::SceneObject* o = scene().createObject("Explosion");
        o->transform().setPosition(Vec3(at, 0.0f));
        o->transform().setRotation(engine::rotationZ(angle));
        return o->addComponent<T>();
    }

    // Needs an object that carries a Quarn_Damageable, because the look-up result is dereferenced
    // directly.
    static float DamageOf(engine::SceneObject* o) { return o->getComponent<Quarn_Damageable>()->Damage; }
};

}  // namespace

TEST_F(ExplosionTest, StampExplodesOnceOnItsFirstFrameTickAtTheObjectsAngle) {
    struct Case {
        const char* what;
        float rotation;
        float offset;
        // Written as x from, x to, y from, y to: a stamp 4 wide and 16 tall centred at (20, 20)
        // covers x 18 to 22 and y 12 to 28.
        Quarn_Rect rect;
    };
    const Case cases[] = {
        {"unturned: 4 wide, 16 tall", 0.0f, 0.0f, {18, 22, 12, 28}},
        {"the object's rotation turns the stamp", 90.0f, 0.0f, {12, 28, 18, 22}},
        {"AngleOffset adds to the rotation", 0.0f, 90.0f, {12, 28, 18, 22}},
    };
    for (const Case& c : cases) {
        Reset();
        TestDestructible* d = MakeDestructible(40, 40, 255);
        auto* e = Explosion<Quarn_ExplosionStamp>(Vec2(20.0f, 20.0f), c.rotation);
        e->StampTex = SolidTexture(4, 4, 255);
        // The two sides must differ: a quarter turn swaps the x and y ranges, which a square stamp
        // would not show.
        e->Size = Vec2(4.0f, 16.0f);
        e->AngleOffset = c.offset;
        EXPECT_TRUE(Log(d)->rects.empty()) << c.what << ": nothing before the first tick";
        frame();
        EXPECT_TRUE(e->HasExploded) << c.what << ": flag set";
        ASSERT_EQ(Log(d)->rects.size(), 1u) << c.what << ": one stamp";
        EXPECT_EQ(Log(d)->rects[0], c.rect) << c.what;
        frame();
        EXPECT_EQ(Log(d)->rects.size(), 1u) << c.what << ": never again";
    }
}

TEST_F(ExplosionTest, StampThatNeverExplodesOrHasNothingToStamp) {
    TestDestructible* d = MakeDestructible(40, 40, 255);
    auto* saved = Explosion<Quarn_ExplosionStamp>(Vec2(20.0f, 20.0f));
    saved->StampTex = SolidTexture(4, 4, 255);
    // Set before the first tick, as on an object loaded after its explosion. The texture is valid,
    // so the flag alone holds the stamp back.
    saved->HasExploded = true;
    auto* bare = Explosion<Quarn_ExplosionStamp>(Vec2(20.0f, 20.0f));
    auto* masked = Explosion<Quarn_ExplosionStamp>(Vec2(20.0f, 20.0f));
    masked->StampTex = SolidTexture(4, 4, 255);
    masked->Layers = engine::LayerMask::only(3);
    // All three explosions sit on the same destructible, so its one empty log covers each of them.
    frame();
    EXPECT_TRUE(Log(d)->rects.empty()) << "saved as exploded, no texture, or another layer: no stamp";
    EXPECT_TRUE(bare->HasExploded) << "the flag is set even when nothing happens";
}

TEST_F(ExplosionTest, DamageRaysRunClockwiseFromUp) {
    // The boxes are created in an order that differs from the expected one, so creation order
    // cannot pass for ray order. Each spans 0.5 to 0.7 along its axis and 0.1 to either side, in
    // the way of just one of the four rays.
    for (auto [name, at] : {std::pair{"Left", Vec2(-0.6f, 0)}, std::pair{"Down", Vec2(0, -0.6f)},
                            std::pair{"Up", Vec2(0, 0.6f)}, std::pair{"Right", Vec2(0.6f, 0)}})
        Box(name, at, Vec2(0.2f, 0.2f));
    auto* e = Explosion<Quarn_ExplosionDamage>(Vec2(0.0f, 0.0f));
    e->Samples = 4;
    frame();
    // The journal is shared by all MessageLogs, which is what makes the order across different
    // objects visible.
    EXPECT_EQ(MessageLog::DamageJournal, (std::vector<std::string>{"Up", "Right", "Down", "Left"}))
        << "ray 0 along +Y, then clockwise";
    EXPECT_FLOAT_EQ(DamageOf(scene().find("Right")), 2.5f) << "10 shared over 4 rays";
}

TEST_F(ExplosionTest, DamageIsSharedPerRay) {
    // The box's edges let exactly rays 0..7 of 32 reach it (x from -0.001, y from 0.05).
    engine::SceneObject* target = Box("Target", Vec2(0.3495f, 0.375f), Vec2(0.701f, 0.65f));
    // 32 rays are 11.25 degrees apart. Ray 0 runs along x = 0, just inside the left edge at
    // -0.001, while ray 31 is already at x = -0.01 when it reaches y = 0.05 and misses. Ray 7
    // enters through the bottom edge near x = 0.25; ray 8 runs along y = 0, below the box.
    auto* e = Explosion<Quarn_ExplosionDamage>(Vec2(0.0f, 0.0f));
    frame();
    const std::vector<float>& hits = target->getComponent<MessageLog>()->damages;
    EXPECT_EQ(hits.size(), 8u) << "struck by 8 rays";
    for (float h : hits) EXPECT_FLOAT_EQ(h, 0.3125f) << "10 over 32 rays";
    EXPECT_FLOAT_EQ(DamageOf(target), 2.5f) << "8 x 0.3125";
    EXPECT_TRUE(e->HasExploded) << "exploded";

    Reset();
    engine::SceneObject* inside = Box("Inside", Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
    // The explosion lies inside the box, so distance cannot be the reason for the missing damage.
    Explosion<Quarn_ExplosionDamage>(Vec2(0.1f, 0.1f))->Samples = 0;
    frame();
    EXPECT_FLOAT_EQ(DamageOf(inside), 0.0f) << "no rays for Samples 0";
}

TEST_F(ExplosionTest, FirstHitEndsTheRayWhateverItsLayer) {
    struct Case {
        const char* what;
        bool wall;
        bool wallIsTrigger;
        int wallLayer;
        float expected;
    };
    // Every layer bit is set except bit 5, the layer of the first wall.
    const std::int32_t notLayer5 = ~(1 << 5);
    const Case cases[] = {
        {"no wall: the target is reached", false, false, 0, 1.0f},
        {"a wall outside Layers shields", true, false, 5, 0.0f},
        {"a wall inside Layers without a damageable shields", true, false, 0, 0.0f},
        {"a trigger met first ends the ray and is skipped", true, true, 0, 0.0f},
    };
    for (const Case& c : cases) {
        Reset();
        // The target starts at y = 0.6 and the wall covers y 0.25 to 0.35 over the same width, so
        // each straight line from the origin to the target crosses the wall first.
        engine::SceneObject* target = Box("Target", Vec2(0.0f, 0.7f), Vec2(2.0f, 0.2f));
        if (c.wall) {
            // Only the trigger wall gets a damageable. Its Damage can then be read below, and
            // staying at 0 shows that the trigger was skipped and not merely unable to take
            // damage.
            engine::SceneObject* wall = Box("Wall", Vec2(0.0f, 0.3f), Vec2(2.0f, 0.1f), c.wallIsTrigger, c.wallLayer);
            wall->getComponent<engine::BoxCollider>()->setTrigger(c.wallIsTrigger);
        }
        auto* e = Explosion<Quarn_ExplosionDamage>(Vec2(0.0f, 0.0f));
        e->Layers = engine::LayerMask(notLayer5);
        frame();
        // `expected` only tells reached from shielded; the sum depends on how many rays strike, so
        // the amount is not compared.
        if (c.expected > 0.0f)
            EXPECT_GT(DamageOf(target), 0.0f) << c.what;
        else
            EXPECT_FLOAT_EQ(DamageOf(target), 0.0f) << c.what;
        if (engine::SceneObject* wall = scene().find("Wall"); wall && c.wallIsTrigger) {
            EXPECT_FLOAT_EQ(DamageOf(wall), 0.0f) << c.what << ": triggers take no damage";
        }
    }
}

TEST_F(ExplosionTest, DamageReachesTheNearestDamageableAbove) {
    engine::SceneObject* body = scene().createObject("Body");
    body->addComponent<Quarn_Damageable>()->ActivateDelay = 0.0f;
    // The collider is on the child and the damageable on its parent, so the hit has to be passed
    // upwards.
    engine::SceneObject* part = scene().createObject("Part", body);
    part->transform().setPosition(Vec3(0.0f, 0.5f, 0.0f));
    part->addComponent<engine::BoxCollider>()->setSize(Vec2(0.1f, 0.1f));
    // The single ray is ray 0, straight up into the part at y = 0.45, and its share is 10 / 1.
    Explosion<Quarn_ExplosionDamage>(Vec2(0.0f, 0.0f))->Samples = 1;
    frame();
    EXPECT_FLOAT_EQ(body->getComponent<Quarn_Damageable>()->Damage, 10.0f) << "one ray carries all the damage";
}

TEST_F(ExplosionTest, ForceIsSharedAndWeakensWithDistance) {
    // Gravity would add its own velocity in the step and swamp the expected 0.0003.
    engine::Physics::setGravity(Vec2(0.0f, 0.0f));
    auto dynamicBox = [&](const std::string& name, Vec2 centre, int layer) {
        engine::SceneObject* o = Box(name, centre, Vec2(0.02f, 0.02f), false, layer);
        // On a mass of 1 the change in velocity is simply force times time.
        o->addComponent<engine::RigidBody>()->setMass(1.0f);
        return o->getComponent<engine::RigidBody>();
    };
    // Only ray 0 reaches the first box, at half the radius; ray 16 reaches the second at the full radius.
    engine::RigidBody* near = dynamicBox("Near", Vec2(0.0f, 0.51f), 0);
    // Distances count to the face that is struck: 0.51 - 0.01 = 0.5 for the near box and 1.01 -
    // 0.01 = 1 for this one, where the factor 1 - 1 leaves no force.
    engine::RigidBody* far = dynamicBox("Far", Vec2(0.0f, -1.01f), 0);
    engine::RigidBody* masked = dynamicBox("Masked", Vec2(0.51f, 0.0f), 4);
    // A collider without a rigid body, in the path of a ray: there is nothing to push, and the
    // call has to cope with that.
    Box("Static", Vec2(-0.51f, 0.0f), Vec2(0.02f, 0.02f), false);
    auto* e = Explosion<Quarn_ExplosionForce>(Vec2(0.0f, 0.0f));
    e->Layers = engine::LayerMask(~(1 << 4));
    // Called directly and followed by a single step of known length, so that the force acts for
    // exactly 0.02 s.
    e->Explode();
    engine::Physics::step(0.02f);
    // Force 1 over 32 rays × (1 − 0.5) = 1/64 N on 1 kg for 0.02 s.
    EXPECT_NEAR(near->velocity().y, 0.02f / 64.0f, 1e-6f) << "1/64 along the ray";
    EXPECT_NEAR(near->velocity().x, 0.0f, 1e-6f) << "along the ray only";
    EXPECT_NEAR(glm::length(far->velocity()), 0.0f, 1e-6f) << "a hit at the full radius pushes with 0";
    EXPECT_NEAR(glm::length(masked->velocity()), 0.0f, 1e-9f) << "outside Layers: not pushed";
}

TEST_F(ExplosionTest, DamageableIgnoresZeroAndEarlyDamage) {
    engine::SceneObject* o = Box("Crate", Vec2(5.0f, 5.0f), Vec2(1.0f, 1.0f));
    auto* d = o->getComponent<Quarn_Damageable>();
    d->ActivateDelay = 0.5f;
    d->InflictDamage(3.0f);
    EXPECT_EQ(d->Damage, 0.0f) << "ignored while younger than ActivateDelay";
    // The 40 frames must add up to at least the 0.5 s delay, that is 0.0125 s or more each. After
    // them only the zero amount can be the reason for ignoring a call.
    for (int i = 0; i < 40; ++i) frame();
    d->InflictDamage(0.0f);
    EXPECT_TRUE(o->getComponent<MessageLog>()->damages.empty()) << "no message for ignored damage";
    d->AllowDestruction = true;
    d->DamageLimit = 5.0f;
    // 6 reaches the limit of 5 in one blow. Destruction is only pending afterwards, so the object
    // can still be read.
    d->InflictDamage(6.0f);
    EXPECT_EQ(o->getComponent<MessageLog>()->damages, std::vector<float>{6.0f}) << "accepted damage is announced";
    EXPECT_TRUE(o->destroyPending()) << "the limit reached destroys the object";
}
