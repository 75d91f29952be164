// Detachable sprites: held still while a pinned fixture survives, falling with the new collider
// once the last one is cut away, whatever unpinned fixtures remain.
#include <string>
#include <vector>

#include "PieceFixture.h"
#include "engine/physics/RigidBody.h"
#include "toolkit/colliders/Quarn_PolygonSpriteCollider.h"
#include "toolkit/colliders/ToolkitColliderTypes.h"
#include "toolkit/splitting/Quarn_DetachableSprite.h"

using namespace splittest;

namespace {

class DetachableSpriteTest : public PieceFixture {
protected:
    struct Sign {
        Quarn_DestructibleSprite* destructible;
        engine::RigidBody* body;
        // Destroyed when the sprite detaches, so this pointer must not be used after that.
        Quarn_PolygonSpriteCollider* oldCollider;
        Quarn_PolygonSpriteCollider* newCollider;
    };
    /// A 16 x 16 sprite above the origin with a dynamic body, two sprite colliders and a
    /// detachable sprite that uses them.
    Sign MakeSign() {
        registerToolkitColliderTypes();
        engine::Physics::install();
        Quarn_DestructibleSprite* d = MakeSprite(Boxes(16, 16, {{0, 0, 16, 16}}), "Sign");
        auto* body = d->object().addComponent<engine::RigidBody>();
        auto* oldCollider = d->object().addComponent<Quarn_PolygonSpriteCollider>();
        auto* newCollider = d->object().addComponent<Quarn_PolygonSpriteCollider>();
        auto* detachable = d->object().addComponent<Quarn_DetachableSprite>();
        // Both colliders have the same type, so a look-up by type could not tell them apart. They
        // are assigned before the first frame, when the component makes its first check.
        detachable->OldCollider = oldCollider;
        detachable->NewCollider = newCollider;
        return {d, body, oldCollider, newCollider};
    }
    // The component removes itself on detaching, so its absence is the sign that the sprite has
    // come loose.
    static bool Attached(const Sign& s) { return s.destructible->getComponent<Quarn_DetachableSprite>() != nullptr; }
};

}  // namespace

TEST_F(DetachableSpriteTest, HangsUntilItsLastPinnedFixtureIsCutAway) {
    Sign s = MakeSign();
    FixtureAt(s.destructible, 2, 14);
    FixtureAt(s.destructible, 13, 14);
    // Fixtures are pinned unless told otherwise; this one near the bottom stays clear of both cuts
    // to show that it cannot hold the sprite.
    FixtureAt(s.destructible, 8, 2)->Pinned = false;
    frame();
    EXPECT_TRUE(s.body->isKinematic()) << "held still while attached";
    EXPECT_TRUE(s.oldCollider->enabled()) << "the old collider is in use";
    EXPECT_FALSE(s.newCollider->enabled()) << "the new collider waits";
    const float y0 = s.destructible->transform().position().y;

    // Clears columns 0 to 4 of rows 12 to 15, which takes the pixel under the fixture at (2, 14)
    // and leaves the one at (13, 14).
    Cut(s.destructible, 0, 12, 5, 16);
    frames(3);
    EXPECT_EQ(LiveFixtures().size(), 2u) << "one pinned fixture is gone";
    EXPECT_TRUE(Attached(s)) << "the other still holds";
    EXPECT_TRUE(s.body->isKinematic()) << "still held";
    // The same 30 frames that later let the freed sprite drop by more than half a unit must not
    // move it here.
    frames(30);
    EXPECT_FLOAT_EQ(s.destructible->transform().position().y, y0) << "a held sprite does not move";

    Cut(s.destructible, 11, 12, 16, 16);
    frames(3);
    EXPECT_EQ(LiveFixtures().size(), 1u) << "only the unpinned fixture is left";
    EXPECT_FALSE(Attached(s)) << "the component removes itself";
    EXPECT_FALSE(s.body->isKinematic()) << "the body is dynamic";
    // Counted through the object, because the saved pointer to the old collider is no longer
    // valid.
    EXPECT_EQ(s.destructible->object().getComponents<Quarn_PolygonSpriteCollider>().size(), 1u) << "the old collider is destroyed";
    EXPECT_TRUE(s.newCollider->enabled()) << "the new collider takes over";
    frames(30);
    EXPECT_LT(s.destructible->transform().position().y, y0 - 0.5f) << "the sprite falls";
}

TEST_F(DetachableSpriteTest, WithoutPinnedFixturesItFallsAtOnce) {
    struct Case {
        const char* what;
        bool fixture, pinned;
    };
    // The pinned flag has no effect in the first case, where no fixture is made.
    const Case cases[] = {{"no fixture", false, false}, {"an unpinned fixture only", true, false}};
    for (const Case& c : cases) {
        Sign s = MakeSign();
        if (c.fixture) FixtureAt(s.destructible, 8, 8)->Pinned = c.pinned;
        // No cut is made: a single frame has to be enough for the component to find that nothing
        // pinned holds it.
        frame();
        EXPECT_FALSE(Attached(s)) << c.what << ": detached at the first check";
        EXPECT_FALSE(s.body->isKinematic()) << c.what << ": dynamic";
        Reset();
    }
}
