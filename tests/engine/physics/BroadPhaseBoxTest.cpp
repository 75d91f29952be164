// Broad-phase boxes of terrain chains and moving polygons hug their shapes (FittedShapes.h): a
// piece resting on pixel-rough ground holds contacts only with what lies next to it, and no
// shape ever leaves its box, so no pair is missed.
#include <algorithm>
#include <cmath>
#include <vector>

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "engine/physics/FittedShapes.h"

namespace {

using namespace physicstest;

/// Ground 6 units wide whose top rises and falls by a "pixel" (0.02) every 0.02 units, top at 0.
std::vector<Vec2> pixelRoughGround() {
    std::vector<Vec2> pts{{3, -1}};
    for (int i = 150; i >= -150; --i) {
        const float x = i * 0.02f, y = (i % 2 == 0) ? 0.0f : -0.02f;
        pts.push_back({x + 0.01f, y});
        pts.push_back({x - 0.01f, y});
    }
    pts.push_back({-3, -1});
    return pts;
}

const b2BroadPhase& broadPhase() { return engine::Physics::world().box2d().GetContactManager().m_broadPhase; }

/// The broad-phase box of a fixture's child, found by asking the tree around its exact box.
bool treeBox(const b2Fixture& f, int child, const b2AABB& exact, b2AABB& out) {
    struct Find {
        const b2BroadPhase& bp;
        const b2Fixture* f;
        int child;
        int found = -1;
        bool QueryCallback(int32 id) {
            const auto* p = static_cast<const b2FixtureProxy*>(bp.GetUserData(id));
            if (p->fixture != f || p->childIndex != child) return true;
            found = id;
            return false;
        }
    } find{broadPhase(), &f, child};
    broadPhase().Query(&find, exact);
    if (find.found < 0) return false;
    out = broadPhase().GetFatAABB(find.found);
    return true;
}

bool contains(const b2AABB& outer, const b2AABB& inner) {
    return outer.lowerBound.x <= inner.lowerBound.x && outer.lowerBound.y <= inner.lowerBound.y &&
           inner.upperBound.x <= outer.upperBound.x && inner.upperBound.y <= outer.upperBound.y;
}

class BroadPhaseBoxTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        auto* ground = object("Ground")->addComponent<engine::PolygonCollider>();
        ground->setPathCount(1);
        ground->setPath(0, pixelRoughGround());
    }

    /// A ragged 1.28 x 0.64 slab (hundreds of points, shaped into parts) at `at`.
    engine::RigidBody* slab(Vec2 at) {
        engine::SceneObject* o = object("Slab", at);
        auto* rb = o->addComponent<engine::RigidBody>();
        std::vector<Vec2> rim = raggedSlab(1.28f, 0.64f, 0.02f, 0.02f);
        for (Vec2& p : rim) p -= Vec2(0.64f, 0.32f);
        auto* shape = o->addComponent<engine::PolygonCollider>();
        shape->setPathCount(1);
        shape->setPath(0, rim);
        return rb;
    }

    /// Every contact joins shapes whose exact boxes lie within `reach` of each other; counts the
    /// contacts, and false names the first that does not.
    static ::testing::AssertionResult everyContactWithin(float reach, int& contacts) {
        contacts = 0;
        for (b2Contact* c = engine::Physics::world().box2d().GetContactList(); c; c = c->GetNext()) {
            b2AABB a, b;
            engine::exactBox(*c->GetFixtureA()->GetShape(), c->GetFixtureA()->GetBody()->GetTransform(), c->GetChildIndexA(), a);
            engine::exactBox(*c->GetFixtureB()->GetShape(), c->GetFixtureB()->GetBody()->GetTransform(), c->GetChildIndexB(), b);
            a.lowerBound -= b2Vec2(reach, reach);
            a.upperBound += b2Vec2(reach, reach);
            if (!b2TestOverlap(a, b))
                return ::testing::AssertionFailure() << "a contact joins shapes whose boxes lie more than " << reach << " apart";
            ++contacts;
        }
        return ::testing::AssertionSuccess();
    }

    /// Every shape's exact box lies inside its broad-phase box; false names the first that does not.
    static ::testing::AssertionResult everyShapeInsideItsBox() {
        for (b2Body* b = engine::Physics::world().box2d().GetBodyList(); b; b = b->GetNext())
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
                for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                    b2AABB exact, tree;
                    engine::exactBox(*f->GetShape(), b->GetTransform(), i, exact);
                    if (!treeBox(*f, i, exact, tree) || !contains(tree, exact))
                        return ::testing::AssertionFailure()
                               << "a shape of type " << f->GetType() << " (child " << i << ") at (" << exact.lowerBound.x
                               << ", " << exact.lowerBound.y << ") lies outside its broad-phase box";
                }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(BroadPhaseBoxTest, APieceRestingOnPixelRoughGroundHoldsContactsOnlyWithEdgesNextToIt) {
    engine::RigidBody* rb = slab({0.0f, 0.5f});
    steps(250);
    ASSERT_FALSE(rb->isAwake()) << "the slab should have come to rest within 5 s";
    const float reach = engine::kStaticBoxMargin + engine::kMovingBoxMargin + b2_linearSlop;
    int contacts = 0;
    EXPECT_TRUE(everyContactWithin(reach, contacts));
    EXPECT_GT(contacts, 0) << "the resting slab should touch the ground";
    EXPECT_TRUE(everyShapeInsideItsBox());
}

TEST_F(BroadPhaseBoxTest, AFastFallingPieceMeetsOnlyWhatLiesNextToIt) {
    // Box2D widens a moving box by 0.1 units and by four times the step's motion ahead: a slab
    // landing at 7 units a second would pair with every edge up to 0.65 units below it. Fitted
    // boxes hold each shape where it is after the step, plus a margin.
    engine::RigidBody* rb = slab({0.0f, 1.5f});
    rb->setVelocity({0.0f, -5.0f});
    const float kDt = 0.02f;
    int landed = 0;
    for (int k = 0; k < 60; ++k) {
        const float fall = std::fabs(rb->velocity().y) * kDt;  // how far it fell in the last step
        steps(1);
        const float reach = engine::kStaticBoxMargin + 2.0f * engine::kMovingBoxMargin + b2_linearSlop + fall;
        int contacts = 0;
        ASSERT_TRUE(everyContactWithin(reach, contacts)) << "after step " << k;
        if (contacts > 0) ++landed;
    }
    EXPECT_GT(landed, 0) << "the slab should have reached the ground";
    EXPECT_GT(position(&rb->object()).y, 0.25f) << "and stayed on it (its middle is 0.32 above its bottom)";
}

TEST_F(BroadPhaseBoxTest, ShapesStayInsideTheirBoxesWhileTheyTumbleAndWhenStaticOnesAreMoved) {
    engine::RigidBody* tumbling = slab({-1.5f, 1.0f});
    tumbling->setVelocity({2.0f, 0.0f});
    tumbling->setAngularVelocity(-200.0f);
    engine::RigidBody* box = dynamicBox("Box", {1.5f, 0.3f}, {0.2f, 0.2f});
    box->setVelocity({-0.3f, 0.0f});
    engine::BoxCollider* post = staticBox("Post", {2.5f, 0.5f}, {0.1f, 1.0f});
    for (int k = 0; k < 200; ++k) {
        if (k % 20 == 10) post->object().transform().setLocalPosition({2.5f - k * 0.002f, 0.5f, 0.0f});
        steps(1);
        ASSERT_TRUE(everyShapeInsideItsBox()) << "after step " << k;
    }
}

TEST_F(BroadPhaseBoxTest, ABoxPushedSlowlyAgainstAWallStopsThere) {
    // Slow enough to be fitted at every step, so that its box is never put back in the tree by
    // Box2D: the pair with the wall must come from the fitted boxes. Floating, so that only the
    // wall holds it.
    staticBox("Wall", {1.0f, 0.5f}, {0.1f, 1.0f});
    engine::RigidBody* box = dynamicBox("Box", {0.5f, 0.5f}, {0.2f, 0.2f});
    box->setGravityScale(0.0f);
    float rightmost = 0.0f;
    for (int k = 0; k < 300; ++k) {
        box->setVelocity({0.1f, 0.0f});
        steps(1);
        rightmost = std::max(rightmost, position(&box->object()).x + 0.1f);
    }
    // Both polygons carry Box2D's skin of b2_polygonRadius: the box stops that far short of the face.
    EXPECT_LE(rightmost, 0.95f + 3.0f * b2_linearSlop) << "the box should not pass into the wall (face at x = 0.95)";
    EXPECT_GE(rightmost, 0.95f - 2.0f * b2_polygonRadius - b2_linearSlop) << "the box should reach the wall";
}

}  // namespace
