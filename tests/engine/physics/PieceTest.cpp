// Moving bodies get a bounded number of convex parts however ragged their outlines, static
// colliders carry their fixtures on bodies of their own, and edge paths are one chain each.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/Outline.h"
#include "engine/physics/PieceShaper.h"
#include "PhysicsTestSupport.h"

namespace physicstest {
namespace {

using namespace engine;
using Loop = std::vector<Vec2>;

// Feeds outlines to the convex shaper and to live colliders, then checks the parts, fixtures and
// motion that result. The first two tests call PieceShaper::shape directly and judge its parts by
// count, area and containment. The others put colliders on scene objects and step the physics
// before reading fixture counts or mass, so that each edit has been built into Box2D by then.
// Expected values come from plain geometry, such as a block's area or offset.
class PieceTest : public PhysicsTest {};


// Runs counter-clockwise from the lower left corner. The clockwise form marks a hole: its signed
// area is negative, so square(1, 1, 1, true) counts as -1.
Loop square(float x0, float y0, float s, bool clockwise = false) {
    Loop l{{x0, y0}, {x0 + s, y0}, {x0 + s, y0 + s}, {x0, y0 + s}};
    if (clockwise) std::reverse(l.begin(), l.end());
    return l;
}

bool inside(const std::vector<PieceShaper::Part>& parts, Vec2 p) {
    for (const auto& part : parts)
        if (Outline::contains(part.points, p)) return true;
    return false;
}

struct ShapeCase {
    const char* name;
    std::vector<Loop> loops;
    int mostParts;
};

TEST_F(PieceTest, PartsAreBoundedConvexAndCoverTheSolid) {
    const std::vector<ShapeCase> cases{
        {"solid square", {square(0, 0, 2)}, 1},
        {"ragged slab", {raggedSlab(1.28f, 0.64f, 0.03f, 0.01f)}, PieceShaper::kMaxParts},
        {"ring", {square(0, 0, 3), square(1, 1, 1, true)}, PieceShaper::kMaxParts},
        {"two blocks side by side", {square(0, 0, 1), square(1, 0, 1)}, PieceShaper::kMaxParts},
    };
    for (const ShapeCase& c : cases) {
        std::vector<PieceShaper::Loop> loops;
        // Each entry points into c.loops instead of copying it, so the case must outlive the call
        // to shape.
        for (size_t i = 0; i < c.loops.size(); ++i) loops.push_back({&c.loops[i], static_cast<int>(i)});
        const auto parts = PieceShaper::shape(loops);
        ASSERT_FALSE(parts.empty()) << c.name << ": the solid gets parts";
        EXPECT_LE(static_cast<int>(parts.size()), c.mostParts) << c.name << ": at most " << c.mostParts << " parts";
        double solid = 0, covered = 0;
        // Holes subtract themselves through their winding: the ring gives 9 - 1 = 8.
        for (const Loop& l : c.loops) solid += Outline::signedArea(l);
        for (const auto& p : parts) {
            EXPECT_LE(p.points.size(), static_cast<size_t>(b2_maxPolygonVertices)) << c.name << ": within Box2D's limit";
            EXPECT_TRUE(Outline::isConvex(p.points)) << c.name << ": every part is convex";
            EXPECT_GT(Outline::signedArea(p.points), 0.0) << c.name << ": counter-clockwise";
            covered += Outline::signedArea(p.points);
        }
        // Part areas are summed one by one, so overlaps count twice and the upper bound limits
        // them too. For the ring the sum must lie between 7.76 and 8.8; a filled hole would give
        // about 9 and fail.
        EXPECT_GT(covered, 0.97 * solid) << c.name << ": the parts cover the solid area";
        EXPECT_LT(covered, 1.10 * solid) << c.name << ": and not much more";
    }
}

// Total area cannot tell where the parts lie, so this test probes single points: the hole spans 1
// to 2 on both axes and the rim is 1 wide.
TEST_F(PieceTest, HolesAndNotchesStayOpenWhereTheyAreLarge) {
    const std::vector<Loop> ring{square(0, 0, 3), square(1, 1, 1, true)};
    const auto parts = PieceShaper::shape({{&ring[0], 0}, {&ring[1], 0}});
    EXPECT_FALSE(inside(parts, {1.5f, 1.5f})) << "the middle of the ring's hole is open";
    EXPECT_TRUE(inside(parts, {0.5f, 0.5f})) << "its rim is solid";
    EXPECT_FALSE(inside(parts, {3.5f, 1.5f})) << "nothing outside the ring";
}

TEST_F(PieceTest, ARaggedPieceOverManyBlocksGetsFewPartsAndRestsOnTheGround) {
    // Ground: four static blocks of a ragged surface on one object.
    SceneObject* ground = object("Ground");
    std::vector<PolygonCollider*> blocks;
    for (int i = 0; i < 4; ++i) {
        blocks.push_back(ground->addComponent<PolygonCollider>());
        Loop l = raggedSlab(1.0f, 1.0f, 0.03f, 0.01f);
        // Places the blocks side by side from x = -2 to 2, with their ragged tops between y =
        // -0.03 and 0.
        for (Vec2& p : l) p += Vec2(i * 1.0f - 2.0f, -1.0f);
        blocks.back()->setPoints(l);
    }
    // Piece: a ragged slab cut into four block colliders on one body.
    SceneObject* piece = object("Piece", {-0.6f, 1.0f});
    auto* rb = piece->addComponent<RigidBody>();
    rb->setUseAutoMass(true);
    // The colliders sit on a child object, so they have to find the rigid body on their parent.
    SceneObject* colliders = object("Colliders", {0, 0}, piece);
    std::vector<PolygonCollider*> parts;
    for (int i = 0; i < 4; ++i) {
        parts.push_back(colliders->addComponent<PolygonCollider>());
        Loop l = raggedSlab(0.3f, 0.3f, 0.02f, 0.005f);
        // The four blocks form a strip 1.2 wide. With the piece at x = -0.6 it spans -0.6 to 0.6
        // and lies across the seam between two ground blocks at x = 0.
        for (Vec2& p : l) p += Vec2(i * 0.3f, 0);
        parts.back()->setPoints(l);
    }
    steps(1);
    int fixtures = 0;
    for (PolygonCollider* p : parts) fixtures += p->fixtureCount();
    EXPECT_GE(fixtures, 1) << "the piece is built";
    EXPECT_LE(fixtures, PieceShaper::kMaxParts) << "a ragged piece of four blocks has at most 16 parts";
    EXPECT_NEAR(rb->mass(), 4 * 0.09f, 0.09f * 0.4f) << "its mass is about the area of its four blocks";
    EXPECT_NE(blocks[0]->anchorBody(), blocks[1]->anchorBody()) << "each static block carries its own body";
    EXPECT_EQ(blocks[0]->anchorBody()->GetType(), b2_staticBody) << "and that body is static";

    // At 0.02 per step this is 3 seconds, time to fall, settle and go to sleep.
    steps(150);
    // The piece's origin is at its lower left corner, so its y is near 0 at rest; the margins
    // allow for the ragged rims.
    EXPECT_GT(position(piece).y, -0.1f) << "the piece lands on the ragged ground instead of falling through";
    EXPECT_LT(position(piece).y, 0.2f) << "and comes down onto it";
    EXPECT_FALSE(rb->isAwake()) << "a resting piece sleeps";

    // Taking one block away reshapes the rest: still bounded, lighter.
    const float before = rb->mass();
    parts[3]->setEnabled(false);
    steps(1);
    int left = 0;
    for (int i = 0; i < 3; ++i) left += parts[static_cast<size_t>(i)]->fixtureCount();
    EXPECT_GE(left, 1) << "the remaining blocks keep parts";
    // Three blocks of four should leave about 0.75 of the mass; 0.85 allows for the approximate
    // parts.
    EXPECT_LT(rb->mass(), 0.85f * before) << "without one block of four the piece is lighter";
}

TEST_F(PieceTest, OnlyDynamicBodiesAreShapedIntoParts) {
    // A kinematic body is moved by code (a platform, a door): its exact outline is what it pushes
    // with, so it keeps exact convex pieces; a dynamic one gets bounded parts.
    SceneObject* o = object("Platform");
    auto* rb = o->addComponent<RigidBody>();
    rb->setKinematic(true);
    auto* c = o->addComponent<PolygonCollider>();
    c->setPoints(raggedSlab(1.28f, 0.64f, 0.03f, 0.01f));
    steps(1);
    // Kept to compare with the count after the switch to dynamic and back, which must rebuild the
    // same pieces.
    const int exact = c->fixtureCount();
    EXPECT_GT(exact, 48) << "a kinematic ragged slab keeps its exact convex pieces";

    rb->setKinematic(false);
    steps(1);
    EXPECT_GE(c->fixtureCount(), 1) << "a dynamic slab is built";
    EXPECT_LE(c->fixtureCount(), PieceShaper::kMaxParts) << "a dynamic ragged slab is shaped into bounded parts";

    rb->setKinematic(true);
    steps(1);
    EXPECT_EQ(c->fixtureCount(), exact) << "back to kinematic, the exact pieces return";
}

TEST_F(PieceTest, StaticCollidersMoveTheirOwnBodiesWithTheirObject) {
    SceneObject* o = object("Ground");
    auto* a = o->addComponent<PolygonCollider>();
    auto* b = o->addComponent<PolygonCollider>();
    a->setPoints(square(0, 0, 1));
    b->setPoints(square(2, 0, 1));
    steps(1);
    // No step follows the move, so the queries themselves must see the new transform. The first
    // block now spans x = 5 to 6 and the second 7 to 8.
    o->transform().setLocalPosition({5, 0, 0});
    EXPECT_EQ(Physics::overlapPoint({5.5f, 0.5f}), a) << "the first block moved with its object";
    EXPECT_EQ(Physics::overlapPoint({7.5f, 0.5f}), b) << "so did the second";
    EXPECT_EQ(Physics::overlapPoint({0.5f, 0.5f}), nullptr) << "nothing is left where they were";
}

struct SideCase {
    const char* name;
    Vec2 start;
    Vec2 velocity;
};

TEST_F(PieceTest, EdgeChainsStopBodiesFromEitherSide) {
    for (const SideCase& c : {SideCase{"falling from above", {0, 1}, {0, -3}}, SideCase{"rising from below", {0, -1}, {0, 3}}}) {
        // SetUp runs once per test, not once per case, so each pass clears the scene and the
        // physics itself.
        Scene::resetAll();
        Physics::reset();
        auto* edge = object("Edge")->addComponent<EdgeCollider>();
        edge->setPoints({{-3, 0}, {-1, 0.05f}, {1, 0}, {3, 0.05f}});
        RigidBody* box = dynamicBox("Box", c.start, {0.4f, 0.4f});
        // Without gravity both boxes keep their speed until they touch the chain, so the two
        // directions are tested alike.
        box->setGravityScale(0);
        box->setVelocity(c.velocity);
        // In 1.2 seconds a free box would travel 3.6 units at speed 3, well past the chain 1 unit
        // away.
        steps(60);
        EXPECT_EQ(edge->fixtureCount(), 1) << c.name << ": one chain fixture";
        // The product is positive only while the box has the same sign of y as at its start, so
        // one check serves both sides.
        EXPECT_GT(position(&box->object()).y * c.start.y, 0.0f) << c.name << ": the box stays on its side";
    }
}

}  // namespace
}  // namespace physicstest
