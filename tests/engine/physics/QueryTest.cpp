// Ray casts and point queries: hits from outside and inside, holes, layer masks, triggers and
// bad input.
#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace physicstest;

namespace {

// Builds small scenes and checks what ray casts, point queries and collider outlines report about
// them. No test here steps the physics, so colliders must be visible to a query as soon as they
// are created or edited. Two parameterised suites run one test body over several collider kinds
// and over several layer masks, while the plain tests each cover one rule, such as ordering,
// holes, triggers or non-finite input. Most expected distances follow from box centres and half
// sizes.
class QueryTest : public PhysicsTest {};

// Each value selects one setup branch in the inside-ray test, pairing a collider kind with or
// without a rigid body, since the two may be built into different fixtures.
enum class Shape { PolygonDynamic, TerrainLoop, BoxStatic, BoxDynamic, Circle, ClosedEdge };

struct InsideCase {
    const char* name;
    Shape shape;
    // GoogleTest finds this by argument-dependent lookup and prints the case name in failures
    // instead of the raw bytes of the struct.
    friend void PrintTo(const InsideCase& c, std::ostream* os) { *os << c.name; }
};

class RayInsideTest : public PhysicsTest, public ::testing::WithParamInterface<InsideCase> {};

TEST_P(RayInsideTest, RayStartingInsideReportsDistanceZero) {
    Physics::settings().gravity = {0, 0};
    SceneObject* o = object("Thing", {1, 1});
    Collider* c = nullptr;
    // Every shape spans at least 4 x 4 units around its object; the ray starts 1.5 off centre.
    const std::vector<Vec2> square{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
    switch (GetParam().shape) {
        case Shape::PolygonDynamic: {
            o->addComponent<RigidBody>();
            auto* p = o->addComponent<PolygonCollider>();
            // The vertex at (0, 0.5) cuts a notch into the top and makes the outline concave. The
            // ray's start, (1.5, -0.5) in local space, lies below the notch.
            p->setPoints({{-2, -2}, {2, -2}, {2, 2}, {0, 0.5f}, {-2, 2}});
            c = p;
            break;
        }
        case Shape::TerrainLoop: {
            auto* p = o->addComponent<PolygonCollider>();
            std::vector<Vec2> hills;
            // The 41 surface points run from x = -20 to 20 at heights between 2 and 4, and the two
            // corners after them close the loop far below. This outline runs clockwise, unlike the
            // notched polygon above.
            for (int i = 0; i <= 40; ++i) hills.push_back({-20.0f + i, 3.0f + std::sin(i * 0.7f)});
            hills.push_back({20, -20});
            hills.push_back({-20, -20});
            p->setPoints(hills);
            c = p;
            break;
        }
        case Shape::BoxStatic:
            c = o->addComponent<BoxCollider>();
            static_cast<BoxCollider*>(c)->setSize({4, 4});
            break;
        case Shape::BoxDynamic:
            o->addComponent<RigidBody>();
            c = o->addComponent<BoxCollider>();
            static_cast<BoxCollider*>(c)->setSize({4, 4});
            break;
        case Shape::Circle:
            c = o->addComponent<CircleCollider>();
            static_cast<CircleCollider*>(c)->setRadius(2.5f);
            break;
        case Shape::ClosedEdge: {
            auto* e = o->addComponent<EdgeCollider>();
            e->setPoints(square);
            // Closing adds the left side, from the last point back to the first. Without it the
            // path would enclose nothing and no point could be inside it.
            e->setClosed(true);
            c = e;
            break;
        }
    }
    const Vec2 origin{1.0f + 1.5f, 1.0f - 0.5f};
    // Two of the directions are not unit length, so the results must not depend on the length of
    // the vector.
    for (Vec2 dir : {Vec2(1, 0), Vec2(0, -3), Vec2(-1, 1)}) {
        RayHit hit = Physics::castRay(origin, dir, 50.0f);
        ASSERT_TRUE(hit) << "a ray from inside hits";
        EXPECT_EQ(hit.collider, c) << "the collider it starts in";
        EXPECT_FLOAT_EQ(hit.distance, 0.0f) << "at distance 0";
        EXPECT_FLOAT_EQ(hit.fraction, 0.0f) << "and fraction 0";
        EXPECT_EQ(hit.point, origin) << "at the origin";
        // There is no entry surface to take a normal from, so it is the reversed ray direction.
        // For (0, -3) the unit direction is (0, -1), the normal (0, 1) and their dot product -1.
        EXPECT_NEAR(glm::dot(hit.normal, glm::normalize(dir)), -1.0f, 1e-5f) << "facing back along the ray";
    }
    EXPECT_EQ(Physics::overlapPoint(origin), c) << "the point query agrees";
}

// The last argument names each test after its case. GoogleTest requires such names to be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(Kinds, RayInsideTest,
                         ::testing::Values(InsideCase{"PolygonDynamic", Shape::PolygonDynamic},
                                           InsideCase{"TerrainLoop", Shape::TerrainLoop},
                                           InsideCase{"BoxStatic", Shape::BoxStatic},
                                           InsideCase{"BoxDynamic", Shape::BoxDynamic},
                                           InsideCase{"Circle", Shape::Circle},
                                           InsideCase{"ClosedEdge", Shape::ClosedEdge}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, RayFromOutsideReportsTheNearestHit) {
    // The lower box is created first, so creation order and distance order differ and a hit on the
    // other one shows that distance decides.
    staticBox("Low", {0, 0}, {2, 2});
    auto* high = staticBox("High", {0, 3}, {2, 2});
    // The direction has length 2 but the range is still 10 units: the upper box's top is at y = 4,
    // giving a distance of 10 - 4 = 6 and a fraction of 6 / 10.
    RayHit hit = Physics::castRay({0, 10}, {0, -2}, 10.0f);
    ASSERT_TRUE(hit) << "the ray hits";
    EXPECT_EQ(hit.collider, high) << "the nearer box";
    EXPECT_NEAR(hit.distance, 6.0f, 0.02f) << "its top is 6 below the origin";
    EXPECT_NEAR(hit.fraction, 0.6f, 0.002f) << "six tenths of the ray";
    EXPECT_NEAR(hit.point.y, 4.0f, 0.02f) << "the hit point is on the top face";
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f) << "the normal points up";
    EXPECT_EQ(hit.body, nullptr) << "a static box has no body";
    // This ray ends at y = 5, one unit above the upper box.
    EXPECT_FALSE(Physics::castRay({0, 10}, {0, -1}, 5.0f)) << "a ray too short hits nothing";
    EXPECT_FALSE(Physics::castRay({5, 10}, {0, -1}, 50.0f)) << "a ray beside the boxes hits nothing";
    EXPECT_TRUE(Physics::castRay({0, 10}, {0, -1})) << "an unlimited ray reaches";

    std::vector<RayHit> all = Physics::castRayAll({0, 10}, {0, -1}, 20.0f);
    ASSERT_EQ(all.size(), 2u) << "both boxes lie on the ray";
    EXPECT_EQ(all[0].collider, high) << "nearest first";
    EXPECT_NEAR(all[1].distance, 9.0f, 0.02f) << "the lower box's top is 9 away";
}

TEST_F(QueryTest, RaysAndPointsInAHoleSeeNoCollider) {
    // Runs the same checks without and with a rigid body, as holes must stay open in both. The
    // scene is cleared on each pass because SetUp runs only once.
    for (bool dynamic : {false, true}) {
        Scene::resetAll();
        Physics::reset();
        Physics::settings().gravity = {0, 0};
        SceneObject* o = object("Ring");
        if (dynamic) o->addComponent<RigidBody>();
        auto* p = o->addComponent<PolygonCollider>();
        p->setPathCount(2);
        p->setPath(0, ring(3, 1)[0]);
        // Both loops from ring run counter-clockwise, so the inner path must count as a hole
        // because it lies within the outer one, not because of its winding.
        p->setPath(1, ring(3, 1)[1]);
        EXPECT_EQ(Physics::overlapPoint({0, 0}), nullptr) << "the hole is empty (dynamic " << dynamic << ")";
        EXPECT_EQ(Physics::overlapPoint({2, 0}), p) << "the ring is solid (dynamic " << dynamic << ")";
        RayHit hit = Physics::castRay({0, 0}, {1, 0}, 10.0f);
        ASSERT_TRUE(hit) << "a ray from the hole reaches the ring";
        EXPECT_NEAR(hit.distance, 1.0f, 0.02f) << "at the hole's edge (dynamic " << dynamic << ")";
    }
}

TEST_F(QueryTest, PointsDeepInsideALargeTerrainAreFound) {
    auto* terrain = object("Terrain")->addComponent<PolygonCollider>();
    terrain->setPoints({{-100, -100}, {100, -100}, {100, 0}, {-100, 0}});
    // The point is 50 units from the nearest edge. Box2D chains have no interior, so a terrain
    // built as a chain loop needs its outline tested for containment.
    EXPECT_EQ(Physics::overlapPoint({3, -50}), terrain) << "far from every edge, the terrain still contains the point";
    EXPECT_EQ(Physics::overlapPoint({3, 5}), nullptr) << "above the surface is air";
    RayHit hit = Physics::castRay({0, 10}, {0, -1}, 20.0f);
    ASSERT_TRUE(hit) << "a ray from above meets the surface";
    EXPECT_NEAR(hit.distance, 10.0f, 0.02f) << "at y = 0";
}

// Bit n of the mask stands for layer n, so -1, with every bit set, lets all layers through.
struct MaskCase {
    const char* name;
    std::int32_t mask;
    const char* expected;  // name of the object hit first, or "" for none
    friend void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }
};

class MaskTest : public PhysicsTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(MaskTest, LayerMasksFilter) {
    // Three boxes stacked along a downward ray on layers 3, 5 and 0.
    staticBox("Layer3", {0, 6}, {1, 1})->object().setLayer(3);
    staticBox("Layer5", {0, 3}, {1, 1})->object().setLayer(5);
    staticBox("Layer0", {0, 0}, {1, 1});
    const MaskCase& mc = GetParam();
    RayHit hit = Physics::castRay({0, 10}, {0, -1}, 20.0f, LayerMask(mc.mask));
    // The collider is read only after a hit, because a miss has none to name.
    const std::string got = hit ? hit.collider->object().name() : "";
    EXPECT_EQ(got, mc.expected) << "the first box whose layer is in the mask";
    // The point is the centre of the box on layer 5 and outside the other two, so the answer
    // depends on bit 5 alone.
    Collider* at = Physics::overlapPoint({0, 3}, LayerMask(mc.mask));
    const bool layer5In = LayerMask(mc.mask).contains(5);
    EXPECT_EQ(at != nullptr, layer5In) << "the point query filters by the same mask";
}

// With bits 0 and 5 set, the layer 5 box wins because its top at y = 3.5 is met before the one at
// 0.5. Nothing is on layer 7, so that mask finds no box although it is not zero.
INSTANTIATE_TEST_SUITE_P(Masks, MaskTest,
                         ::testing::Values(MaskCase{"All", -1, "Layer3"}, MaskCase{"None", 0, ""},
                                           MaskCase{"Only5", 1 << 5, "Layer5"}, MaskCase{"Only0", 1 << 0, "Layer0"},
                                           MaskCase{"ZeroAndFive", (1 << 0) | (1 << 5), "Layer5"},
                                           MaskCase{"Others", 1 << 7, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, TriggersAreHitUnlessTheSettingsSayNot) {
    auto* t = staticBox("Zone", {0, 0}, {2, 2});
    t->setTrigger(true);
    EXPECT_EQ(Physics::castRay({0, 5}, {0, -1}, 10.0f).collider, t) << "queries see triggers by default";
    EXPECT_EQ(Physics::overlapPoint({0, 0}), t) << "point queries too";
    // The setting is read at query time: it applies to the next call without touching the
    // collider.
    Physics::settings().queriesHitTriggers = false;
    EXPECT_FALSE(Physics::castRay({0, 5}, {0, -1}, 10.0f)) << "unless told to skip them";
    EXPECT_EQ(Physics::overlapPoint({0, 0}), nullptr) << "for point queries as well";
}

// A zero direction cannot be normalised, so such a ray has to be handled as a test of its origin.
TEST_F(QueryTest, ZeroLengthRaysArePointQueries) {
    auto* box = staticBox("Box", {0, 0}, {2, 2});
    EXPECT_EQ(Physics::castRay({0.5f, 0.5f}, {0, 0}, 0.0f).collider, box) << "no direction, inside: a hit";
    EXPECT_FALSE(Physics::castRay({5, 5}, {0, 0}, 0.0f)) << "no direction, outside: nothing";
    EXPECT_FALSE(Physics::castRay({0, 5}, {0, -1}, 0.0f)) << "no length from outside: nothing";
    EXPECT_FALSE(Physics::castRay({0, 5}, {0, -1}, -3.0f)) << "a negative length reaches nothing";
}

TEST_F(QueryTest, OverlapAllListsEveryContainingCollider) {
    auto* a = staticBox("A", {0, 0}, {4, 4});
    auto* b = object("B")->addComponent<CircleCollider>();
    b->setRadius(1.0f);
    staticBox("Far", {10, 0}, {1, 1});
    // The point is within the box's half size of 2 and the circle's radius of 1, while the far box
    // starts at x = 9.5.
    std::vector<Collider*> all = Physics::overlapPointAll({0.5f, 0});
    ASSERT_EQ(all.size(), 2u) << "the box and the circle contain the point";
    EXPECT_EQ(all[0], a) << "in creation order";
    EXPECT_EQ(all[1], b) << "in creation order";
    EXPECT_EQ(Physics::overlapPoint({0.5f, 0}), a) << "the single query gives the earliest";
}

TEST_F(QueryTest, NonFiniteQueriesAreLoggedAndFindNothing) {
    staticBox("Box", {0, 0}, {2, 2});
    // The capture must exist before the first bad query, since it has to count the errors of all
    // four.
    Log::Capture log;
    // Comparisons with NaN are false, so a plain range check such as length <= 0 would let it
    // through; finiteness needs its own test.
    const float nan = std::nanf("");
    EXPECT_FALSE(Physics::castRay({nan, 0}, {0, -1}, 10.0f)) << "a NaN origin hits nothing";
    EXPECT_FALSE(Physics::castRay({0, 5}, {0, nan}, 10.0f)) << "a NaN direction hits nothing";
    EXPECT_FALSE(Physics::castRay({0, 5}, {0, -1}, nan)) << "a NaN length hits nothing";
    EXPECT_EQ(Physics::overlapPoint({std::numeric_limits<float>::infinity(), 0}), nullptr) << "nor an infinite point";
    EXPECT_EQ(log.count(LogLevel::Error), 4) << "each is logged";
}

TEST_F(QueryTest, OutlinesAreGivenInWorldSpace) {
    SceneObject* o = object("Box", {10, 0});
    o->transform().setLocalScale({-2, 1, 1});
    auto* box = o->addComponent<BoxCollider>();
    box->setOffset({1, 0});
    auto* poly = object("L")->addComponent<PolygonCollider>();
    // The body is added after the collider, which must still attach to it.
    poly->object().addComponent<RigidBody>()->setGravityScale(0.0f);
    poly->setPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});

    std::vector<ColliderOutline> outlines = Physics::colliderOutlines();
    ASSERT_EQ(outlines.size(), 2u) << "one outline per collider";
    const ColliderOutline& b = outlines[0];
    EXPECT_EQ(b.collider, box) << "in registration order";
    EXPECT_TRUE(b.closed) << "a box outline is closed";
    // Bounds are compared rather than single corners, since the negative scale mirrors the box and
    // changes which corner comes first.
    Bounds2 bb;
    for (Vec2 p : b.points) bb.add(p);
    // Local x 0.5..1.5 (size 1, offset 1), scaled by -2 to -3..-1, then moved by 10.
    EXPECT_NEAR(bb.min.x, 7.0f, 1e-4f) << "left edge of the mirrored, doubled box";
    EXPECT_NEAR(bb.max.x, 9.0f, 1e-4f) << "right edge";
    EXPECT_EQ(outlines[1].points.size(), 6u) << "the L keeps its six corners";

    std::vector<ColliderOutline> pieces = Physics::colliderOutlines(LayerMask::all(), true);
    // The L has one reflex corner, at (1, 1), so it needs at least two convex pieces; the box adds
    // one more.
    EXPECT_GE(pieces.size(), 3u) << "the box plus at least two convex pieces of the L";
    for (const ColliderOutline& p : pieces) EXPECT_LE(p.points.size(), 8u) << "each piece fits a Box2D polygon";
    // Both objects are on the default layer, so a mask for layer 4 alone leaves nothing.
    EXPECT_TRUE(Physics::colliderOutlines(LayerMask::only(4)).empty()) << "the mask filters outlines";
}

}  // namespace
