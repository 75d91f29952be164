// Colliders: placement under scale and mirroring, rebuilds on transform changes, leaving the
// world, materials, triggers and the kinds' own settings.
#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace physicstest;

namespace {

// Builds colliders on scene objects, changes their transforms, outlines, materials or enabled
// state, and checks the result through bounds, ray casts, point queries and the Box2D fixtures
// behind them. Many checks read straight after a change without stepping, so those queries have to
// bring the shapes up to date themselves. Where raw Box2D fixtures are read, a sync, a step or a
// fixture count comes first. World and settings are global, so tests that run several rounds reset
// scene and physics before each round.
class ColliderTest : public PhysicsTest {};

// A right triangle (1,0) (3,0) (1,1) in local space, placed under various scales.
struct PlacementCase {
    const char* name;
    Vec3 parentScale;
    Vec3 scale;
    Vec2 position;
    // In the ScaledAndFlipped case the local corners (1,0) (3,0) (1,1) under scale (2,-1) at x =
    // 10 land on (12,0) (16,0) (12,-1), which gives bounds of (12,-1) to (16,0).
    Vec2 min, max;   // expected world bounds
    Vec2 inside;     // a world point inside the placed triangle
    // Tells the triangle from its bounding box. In the Plain case the slanted side is at y = 0.1
    // where x = 2.8, so (2.8, 0.8) is well above it yet still inside the bounds.
    Vec2 outside;    // a world point inside the bounds but outside the triangle
    // GoogleTest finds this by argument-dependent lookup and prints the case's name on failure
    // instead of the raw bytes of the struct.
    friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }
};

// The bool decides whether the shape's object gets a RigidBody, so each placement is checked both
// on a moving body and on a static one.
class PlacementTest : public PhysicsTest,
                      public ::testing::WithParamInterface<std::tuple<PlacementCase, bool>> {};

TEST_P(PlacementTest, MirroredAndScaledCollidersSitWhereTheyShould) {
    const auto& [c, dynamic] = GetParam();
    Physics::settings().gravity = {0, 0};
    SceneObject* parent = object("Parent");
    parent->transform().setLocalScale(c.parentScale);
    SceneObject* o = object("Shape", c.position, parent);
    o->transform().setLocalScale(c.scale);
    if (dynamic) o->addComponent<RigidBody>();
    auto* poly = o->addComponent<PolygonCollider>();
    poly->setPoints({{0, 0}, {2, 0}, {0, 1}});
    // Together with the points above, this offset gives the triangle (1,0) (3,0) (1,1). It has to
    // be scaled and mirrored like the points: with x mirrored, an offset left at +1 would put the
    // shape at -1 to 1 instead of -3 to -1.
    poly->setOffset({1, 0});

    const Bounds2 b = poly->bounds();
    EXPECT_NEAR(b.min.x, c.min.x, 1e-4f) << "left edge";
    EXPECT_NEAR(b.min.y, c.min.y, 1e-4f) << "bottom edge";
    EXPECT_NEAR(b.max.x, c.max.x, 1e-4f) << "right edge";
    EXPECT_NEAR(b.max.y, c.max.y, 1e-4f) << "top edge";
    EXPECT_EQ(Physics::overlapPoint(c.inside), poly) << "a point inside the placed triangle is in the collider";
    EXPECT_EQ(Physics::overlapPoint(c.outside), nullptr) << "the cut-off corner of the bounds is not";
    // A ray from outside the bounds towards the inside point meets the outline before it.
    const Vec2 from = c.inside + Vec2(0, 10);
    // The ray starts 10 above the inside point, clear of every case's bounds, which are at most 2
    // high. In the Plain case it meets the slanted side at y = 0.75, between the inside point at
    // 0.25 and the top at 1.
    RayHit hit = Physics::castRay(from, {0, -1}, 20);
    ASSERT_TRUE(hit) << "a vertical ray finds the placed triangle";
    EXPECT_GE(hit.point.y, c.inside.y - 1e-4f) << "the ray meets the outline above the inside point";
    EXPECT_LE(hit.point.y, c.max.y + 0.02f) << "and not above the bounds";
}

INSTANTIATE_TEST_SUITE_P(
    Scales, PlacementTest,
    ::testing::Combine(
        ::testing::Values(
            PlacementCase{"Plain", {1, 1, 1}, {1, 1, 1}, {0, 0}, {1, 0}, {3, 1}, {1.5f, 0.25f}, {2.8f, 0.8f}},
            PlacementCase{"MirroredX", {1, 1, 1}, {-1, 1, 1}, {0, 0}, {-3, 0}, {-1, 1}, {-1.5f, 0.25f}, {-2.8f, 0.8f}},
            PlacementCase{"ScaledAndFlipped", {1, 1, 1}, {2, -1, 1}, {10, 0}, {12, -1}, {16, 0}, {13, -0.25f},
                          {15.6f, -0.8f}},
            PlacementCase{"MirroredParent", {-1, 1, 1}, {1, 2, 1}, {0, 0}, {-3, 0}, {-1, 2}, {-1.5f, 0.5f},
                          {-2.8f, 1.6f}}),
        ::testing::Bool()),
    [](const auto& info) {
        // GoogleTest needs a unique name of letters, digits or underscores for each instance, and
        // the suffix keeps the two variants of a placement apart, as in PlainStatic and
        // PlainDynamic.
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Dynamic" : "Static");
    });

TEST_F(ColliderTest, ChangingAChildsScaleMovesItsShapes) {
    for (bool dynamic : {false, true}) {
        // Both rounds place a square at the same spot, so without a reset the ray of the second
        // round could hit the square left by the first. Gravity is set after the reset, so that it
        // holds for this round.
        Scene::resetAll();
        Physics::reset();
        Physics::settings().gravity = {0, 0};
        SceneObject* sprite = object("Sprite", {5, 0});
        if (dynamic) sprite->addComponent<RigidBody>();
        SceneObject* colliders = object("Colliders", {0, 0}, sprite);
        auto* poly = colliders->addComponent<PolygonCollider>();
        poly->setPoints({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        steps(1);
        EXPECT_NEAR(poly->bounds().max.x, 6.0f, 1e-4f) << "unit square at x 5..6";

        // No step follows this write, so the bounds and the ray below must pick up the new scale
        // on their own. The unit square becomes 2 wide and 3 high, from x = 5 to 7.
        colliders->transform().setLocalScale({2, 3, 1});
        EXPECT_NEAR(poly->bounds().max.x, 7.0f, 1e-4f) << "the new scale widens the shapes (dynamic " << dynamic << ")";
        RayHit hit = Physics::castRay({5.5f, 10}, {0, -1}, 20);
        ASSERT_TRUE(hit) << "the ray finds the rescaled square";
        EXPECT_NEAR(hit.point.y, 3.0f, 0.02f) << "its top moved to y = 3 (dynamic " << dynamic << ")";

        // The position is local to the sprite at x = 5, so the left edge lands on 5 - 1 = 4. The
        // scale set above still applies.
        colliders->transform().setLocalPosition({-1, 0, 0});
        EXPECT_NEAR(poly->bounds().min.x, 4.0f, 1e-4f) << "moving the child within its body moves the shapes";
    }
}

TEST_F(ColliderTest, DisabledCollidersAndInactiveObjectsLeaveTheWorld) {
    SceneObject* parent = object("Parent");
    auto* box = object("Box", {0, 0}, parent)->addComponent<BoxCollider>();
    // Casts a new ray at each call, so every check sees the world as the change just before it
    // left it, with no step in between.
    auto hits = [] { return static_cast<bool>(Physics::castRay({0, 5}, {0, -1}, 10)); };
    ASSERT_TRUE(hits()) << "the box is in the world";
    box->setEnabled(false);
    EXPECT_FALSE(hits()) << "a disabled collider is not hit";
    EXPECT_FALSE(box->inWorld()) << "and not registered";
    box->setEnabled(true);
    EXPECT_TRUE(hits()) << "enabled again, it is back";
    parent->setActive(false);
    EXPECT_FALSE(hits()) << "an inactive parent takes its colliders out";
    parent->setActive(true);
    EXPECT_TRUE(hits()) << "and reactivation brings them back";
    scene().destroy(&box->object());
    // Destruction asked for with destroy is carried out at the end of the frame, so this has to
    // run before the counts below can reach zero.
    scene().endOfFrame();
    EXPECT_FALSE(hits()) << "a destroyed object's collider is gone";
    EXPECT_EQ(Physics::world().fixtureCount(), 0) << "no fixture is left behind";
    EXPECT_EQ(Physics::world().bodyCount(), 0) << "nor the static body made for it";
}

TEST_F(ColliderTest, MaterialsReachTheFixtures) {
    auto* box = staticBox("Box", {0, 0}, {1, 1});
    // Looks the fixture up on each call, so that no pointer is held across a sync that could
    // replace it.
    auto fixture = [&] { return box->anchorBody()->GetFixtureList(); };
    Physics::sync();
    EXPECT_FLOAT_EQ(fixture()->GetFriction(), 0.4f) << "default friction";
    EXPECT_FLOAT_EQ(fixture()->GetRestitution(), 0.0f) << "default bounciness";

    box->setMaterialValues({0.1f, 0.7f});
    Physics::sync();
    EXPECT_FLOAT_EQ(fixture()->GetFriction(), 0.1f) << "own friction";
    EXPECT_FLOAT_EQ(fixture()->GetRestitution(), 0.7f) << "own bounciness";

    PhysicsMaterial shared({0.9f, 0.2f});
    box->setMaterial(Ref<PhysicsMaterial>(&shared));
    Physics::sync();
    EXPECT_FLOAT_EQ(fixture()->GetFriction(), 0.9f) << "a shared material wins over own values";
    shared.setBounciness(0.5f);
    // The box is not told of the edit: the sync has to notice that the material it shares has
    // changed.
    Physics::sync();
    EXPECT_FLOAT_EQ(fixture()->GetRestitution(), 0.5f) << "edits of the shared material are picked up";
    shared.set({-1.0f, 3.0f});
    EXPECT_EQ(shared.values(), (PhysicsMaterial::Values{0.0f, 1.0f})) << "values are clamped to their ranges";
    // The material lives on this function's stack while the box belongs to the scene. Clearing it
    // drops the box's reference before the material is destroyed on return.
    box->setMaterial(nullptr);
}

TEST_F(ColliderTest, BouncinessMakesABallComeBack) {
    // Returns the greatest height the ball's centre reaches after landing, or -1 if it never drops
    // below 0.6. Ground and ball get the same bounciness, so the outcome does not hinge on how two
    // different values would be combined.
    auto drop = [&](float bounciness) {
        Scene::resetAll();
        Physics::reset();
        staticBox("Ground", {0, -1}, {20, 2})->setMaterialValues({0.4f, bounciness});
        SceneObject* ball = object("Ball", {0, 3});
        ball->addComponent<RigidBody>();
        ball->addComponent<CircleCollider>()->setMaterialValues({0.4f, bounciness});
        float highest = -1.0f;
        bool landed = false;
        for (int i = 0; i < 150; ++i) {
            steps(1);
            const float y = position(ball).y;
            if (!landed && y < 0.6f) landed = true;
            // Heights count only from the landing on, otherwise the starting height of 3 would be
            // the result every time.
            if (landed) highest = std::max(highest, y);
        }
        return highest;
    };
    // The speed kept is 0.9 of the impact speed and height goes with its square, so about 0.81 of
    // a 2.4 unit fall comes back. That puts the peak near 2.5, with room above the limit of 2.
    EXPECT_GT(drop(0.9f), 2.0f) << "a bouncy ball rises most of the way back";
    EXPECT_LT(drop(0.0f), 0.7f) << "a dead ball stays down";
}

TEST_F(ColliderTest, TriggersDoNotStopBodies) {
    staticBox("Ground", {0, -1}, {20, 2})->setTrigger(true);
    RigidBody* box = dynamicBox("Box", {0, 2}, {1, 1});
    steps(60);
    // In 60 steps of 0.02 s a free fall covers about 7 units, from y = 2 to about -5. On solid
    // ground the box's centre would rest near 0.5.
    EXPECT_LT(position(&box->object()).y, -1.0f) << "a body falls through a trigger";
    EXPECT_TRUE(box->object().getComponent<BoxCollider>()->anchorBody()) << "the falling box is still built";
}

TEST_F(ColliderTest, CircleRadiusFollowsTheLargerScale) {
    SceneObject* o = object("Ball", {1, 1});
    o->transform().setLocalScale({-3, 2, 1});
    auto* c = o->addComponent<CircleCollider>();
    c->setRadius(0.5f);
    c->setOffset({1, 0});
    const Bounds2 b = c->bounds();
    // The offset of 1 is scaled by -3 and added to the object's x of 1, which gives -2.
    EXPECT_NEAR(b.center().x, -2.0f, 1e-4f) << "the offset is mirrored with the object";
    EXPECT_NEAR(b.size().x, 3.0f, 1e-4f) << "radius 0.5 at scale 3 spans 3 units";
    EXPECT_NEAR(b.size().y, 3.0f, 1e-4f) << "a circle stays round";
}

TEST_F(ColliderTest, EdgeChainsAreOpenOrClosed) {
    auto* edge = object("Edge")->addComponent<EdgeCollider>();
    edge->setPoints({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    EXPECT_EQ(edge->fixtureCount(), 1) << "an open path of 4 points is one chain fixture";
    ASSERT_EQ(edge->anchorBody()->GetFixtureList()->GetType(), b2Shape::e_chain) << "written as a Box2D chain";
    EXPECT_EQ(Physics::overlapPoint({1, 1}), nullptr) << "an open chain has no inside";
    edge->setClosed(true);
    EXPECT_EQ(edge->fixtureCount(), 1) << "a closed path is one chain fixture too";
    // Box2D's chain shape reports no point as inside, closed or not, so this answer has to come
    // from the collider's own handling of closed paths.
    EXPECT_EQ(Physics::overlapPoint({1, 1}), edge) << "a closed chain has an inside";
    RayHit below = Physics::castRay({1, -1}, {0, 1}, 10);
    RayHit above = Physics::castRay({1, 3}, {0, -1}, 10);
    EXPECT_TRUE(below && above) << "segments are hit from both sides";
}

TEST_F(ColliderTest, PathsAreKeptAsWrittenAndBadPointsRefused) {
    auto* poly = object("Poly")->addComponent<PolygonCollider>();
    // The count must be set before the paths are written, as setPath refuses an index outside it.
    poly->setPathCount(2);
    poly->setPath(0, {{0, 0}, {1, 0}, {0, 1}});
    poly->setPath(1, {{5, 5}, {6, 5}, {6, 6}, {5, 6}});
    EXPECT_EQ(poly->totalPointCount(), 7) << "points over all paths";
    EXPECT_EQ(poly->path(1).size(), 4u) << "a path reads back as written";
    EXPECT_TRUE(poly->path(7).empty()) << "a path out of range reads as empty";

    Log::Capture log;
    poly->setPath(0, {{0, 0}, {std::nanf(""), 1}, {0, 1}});
    // The points are valid here, so the index, 5 with only two paths, is the sole reason for
    // refusal.
    poly->setPath(5, {{0, 0}, {1, 0}, {0, 1}});
    EXPECT_EQ(log.count(LogLevel::Error), 2) << "a non-finite point and a bad index are logged";
    EXPECT_EQ(poly->path(0).size(), 3u) << "the refused call left the path alone";
    // The refused outline had three points too, so the size alone would not show that the old path
    // survived. Its second point does.
    EXPECT_EQ(poly->path(0)[1], Vec2(1, 0)) << "with its old points";

    poly->setPathCount(1);
    EXPECT_EQ(poly->pathCount(), 1) << "surplus paths are dropped";
    EXPECT_EQ(poly->path(0).size(), 3u) << "the kept path is unchanged";
}

TEST_F(ColliderTest, ScaleToZeroOrHugeDropsShapesQuietly) {
    SceneObject* o = object("Flat");
    auto* poly = o->addComponent<PolygonCollider>();
    poly->setPoints({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    o->transform().setLocalScale({0, 1, 1});
    EXPECT_EQ(poly->fixtureCount(), 0) << "a square squashed to a line has no shape";
    o->transform().setLocalScale({1e30f, 1e30f, 1});
    // The capture starts after the scale is written and still sees the warning, because the
    // rebuild that raises it is set off by the fixtureCount call below.
    Log::Capture log;
    EXPECT_EQ(poly->fixtureCount(), 0) << "coordinates far beyond the world's range are left out";
    EXPECT_TRUE(log.contains(LogLevel::Warning, "left out")) << "and that is logged";
    // The outline is kept in local space and a dropped shape does not alter it, so restoring the
    // scale is enough to get the square back.
    o->transform().setLocalScale({1, 1, 1});
    EXPECT_EQ(poly->fixtureCount(), 1) << "a sane scale brings the shape back";
}

}  // namespace

TEST_F(ColliderTest, WritingTheSameOutlineAgainKeepsTheFixtures) {
    // Collider rebuilds rewrite every block's outline; an unchanged one must cost no fixture work.
    // A mark put on the built fixture shows whether it survived.
    auto* poly = object("Poly")->addComponent<PolygonCollider>();
    const std::vector<Vec2> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    poly->setPoints(square);
    auto* edge = object("Edge")->addComponent<EdgeCollider>();
    const std::vector<Vec2> chain = {{3, 0}, {4, 0}, {4, 1}};
    edge->setPoints(chain);
    ASSERT_EQ(poly->fixtureCount(), 1) << "the square is built";
    ASSERT_GT(edge->fixtureCount(), 0) << "the chain is built";
    // Writes to the Box2D fixture behind the collider's back. A rebuilt fixture takes its friction
    // from the material, 0.4 by default, so the mark would be lost.
    auto mark = [](Collider* c) { c->anchorBody()->GetFixtureList()->SetFriction(0.123f); };
    auto marked = [](Collider* c) {
        // Walks all fixtures of the body, since a survivor need not be the first. The exact
        // comparison holds because the same float literal was stored.
        for (b2Fixture* f = c->anchorBody()->GetFixtureList(); f != nullptr; f = f->GetNext())
            if (f->GetFriction() == 0.123f) return true;
        return false;
    };
    mark(poly);
    mark(edge);

    // The outline is rewritten through both entry points, the span form of setPath and setPoints,
    // as each must recognise unchanged points.
    poly->setPath(0, std::span<const Vec2>(square));
    poly->setPoints(square);
    edge->setPoints(chain);
    Physics::step(0.02f);
    EXPECT_TRUE(marked(poly)) << "the same path again keeps the polygon's fixture";
    EXPECT_TRUE(marked(edge)) << "the same points again keep the chain's fixture";

    // The new outlines have as many points as the old ones and differ only in coordinates, so
    // comparing point counts would not be enough to see the change.
    poly->setPath(0, {{0, 0}, {2, 0}, {2, 1}, {0, 1}});
    edge->setPoints({{3, 0}, {4, 0}, {4, 2}});
    Physics::step(0.02f);
    EXPECT_FALSE(marked(poly)) << "a changed path rebuilds the polygon's fixture";
    EXPECT_FALSE(marked(edge)) << "changed points rebuild the chain's fixture";
    EXPECT_EQ(poly->path(0)[1], Vec2(2, 0)) << "the changed path is kept";
    EXPECT_EQ(edge->points()[2], Vec2(4, 2)) << "the changed points are kept";
}
