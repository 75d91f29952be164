// Static chains built from block outlines as the sprite colliders lay them out (one collider per
// block, corners cut by half a pixel): bodies come to rest on them and sleep, and specks of a
// pixel or two are left out of them.
#include <string>

#include "PhysicsTestSupport.h"
#include "engine/physics/Outline.h"

using namespace physicstest;

namespace {

/// A block's outline as traced: the rectangle with its corners cut by `cut`.
std::vector<Vec2> tracedBlock(Vec2 min, Vec2 max, float cut) {
    return {{min.x + cut, min.y}, {max.x - cut, min.y}, {max.x, min.y + cut}, {max.x, max.y - cut},
            {max.x - cut, max.y}, {min.x + cut, max.y}, {min.x, max.y - cut}, {min.x, min.y + cut}};
}

/// A diamond of the given width and height around `center` (how a traced lone pixel looks).
std::vector<Vec2> diamond(Vec2 center, float size) {
    const float h = 0.5f * size;
    return {{center.x, center.y - h}, {center.x + h, center.y}, {center.x, center.y + h}, {center.x - h, center.y}};
}

class StaticChainTest : public PhysicsTest {
protected:
    /// Ground of `columns` x `rows` blocks of `block` units, top surface at y = 0, one static
    /// polygon collider per block on one object; the blocks start at x = left.
    void blockyGround(int columns, int rows, float block, float left) {
        engine::SceneObject* ground = object("Ground");
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const Vec2 min{left + c * block, -(r + 1) * block};
                ground->addComponent<engine::PolygonCollider>()->setPoints(tracedBlock(min, min + Vec2(block), kCut));
            }
    }

    /// A dynamic crate of 3 x 3 traced blocks (side 3 * block) with its lowest point at `bottom`.
    engine::RigidBody* crate(const std::string& name, Vec2 bottomCentre, float block) {
        const float half = 1.5f * block;
        engine::SceneObject* o = object(name, bottomCentre + Vec2(0.0f, half));
        auto* rb = o->addComponent<engine::RigidBody>();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                const Vec2 min{-half + c * block, -half + r * block};
                o->addComponent<engine::PolygonCollider>()->setPoints(tracedBlock(min, min + Vec2(block), kCut));
            }
        return rb;
    }

    /// Lowest point of every collider on the body's object.
    static float bottomOf(const engine::RigidBody* rb) {
        float bottom = 1e9f;
        for (auto* c : rb->object().getComponents<engine::PolygonCollider>()) bottom = std::min(bottom, c->bounds().min.y);
        return bottom;
    }

    static constexpr float kCut = 0.012f;  // half a pixel at 2.4 hundredths of a unit per pixel
};

struct RestCase {
    const char* name;
    float crateX;    // centre of the lower crate, the ground's seams lying at multiples of 1.5
    bool stacked;    // a second crate on the first
};

class CrateRestTest : public StaticChainTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(CrateRestTest, CrateOnBlockyGroundSleepsOnItsSurface) {
    const RestCase& rc = GetParam();
    blockyGround(8, 2, 1.5f, -6.0f);
    std::vector<engine::RigidBody*> crates{crate("Crate", {rc.crateX, 0.02f}, 0.5f)};
    if (rc.stacked) crates.push_back(crate("Top", {rc.crateX + 0.2f, 1.54f}, 0.5f));

    int sleptAt = -1;
    for (int i = 0; i < 150 && sleptAt < 0; ++i) {
        steps(1);
        bool allAsleep = true;
        for (auto* rb : crates) allAsleep = allAsleep && !rb->isAwake();
        if (allAsleep) sleptAt = i + 1;
    }
    EXPECT_GT(sleptAt, 0) << rc.name << ": every crate was expected asleep within 3 s of resting on the ground";
    // Resting on the top edges, held off them by the shapes' skins (a polygon radius each), not
    // sunk into the blocks.
    const float lower = bottomOf(crates[0]);
    EXPECT_GT(lower, -b2_linearSlop) << rc.name << ": the lower crate was expected not to sink into the ground";
    EXPECT_LT(lower, 2.0f * b2_polygonRadius) << rc.name << ": the lower crate was expected to rest on the ground";
    if (rc.stacked) {
        const float gap = bottomOf(crates[1]) - (lower + 1.5f);
        EXPECT_GT(gap, -b2_linearSlop) << rc.name << ": the upper crate was expected not to sink into the lower one";
        EXPECT_LT(gap, 2.0f * b2_polygonRadius) << rc.name << ": the upper crate was expected to rest on the lower one";
    }
    const Vec2 at = crates[0]->position();
    steps(50);
    EXPECT_FALSE(crates[0]->isAwake()) << rc.name << ": a sleeping crate with nothing touching it was expected to stay asleep";
    EXPECT_NEAR(crates[0]->position().x, at.x, 1e-4f) << rc.name << ": a sleeping crate was expected not to creep";
}

INSTANTIATE_TEST_SUITE_P(Placements, CrateRestTest,
                         ::testing::Values(RestCase{"AcrossASeam", 0.0f, false}, RestCase{"OnOneBlock", 0.75f, false},
                                           RestCase{"StackedAcrossASeam", -1.5f, true}),
                         [](const ::testing::TestParamInfo<RestCase>& info) { return std::string(info.param.name); });

struct SpeckCase {
    const char* name;
    float size;    // the speck's width and height in local units
    float scale;   // the object's scale
    bool kept;
};

class SpeckTest : public StaticChainTest, public ::testing::WithParamInterface<SpeckCase> {};

TEST_P(SpeckTest, StaticSpecksAreLeftOutOfTheChainsAndTheQueries) {
    const SpeckCase& sc = GetParam();
    engine::SceneObject* o = object("Specks");
    o->transform().setLocalScale({sc.scale, sc.scale, 1.0f});
    auto* area = o->addComponent<engine::PolygonCollider>();
    area->setPathCount(2);
    area->setPath(0, {{0, 0}, {4, 0}, {4, 1}, {0, 1}});
    area->setPath(1, diamond({2, 3}, sc.size));
    auto* edge = o->addComponent<engine::EdgeCollider>();
    const std::vector<Vec2> ring = diamond({6, 3}, sc.size);
    edge->setPoints(ring);
    edge->setClosed(true);
    engine::Physics::sync();

    EXPECT_EQ(area->fixtureCount(), sc.kept ? 2 : 1)
        << sc.name << ": the solid slab is always a chain, the speck one only when kept = " << sc.kept;
    EXPECT_EQ(edge->fixtureCount(), sc.kept ? 1 : 0) << sc.name << ": a closed edge speck is kept = " << sc.kept;
    const Vec2 speck = Vec2(2, 3) * sc.scale;
    const engine::RayHit hit = engine::Physics::castRay(speck + Vec2(0.0f, 0.5f * sc.scale), {0, -1}, sc.scale);
    EXPECT_EQ(hit.collider == area, sc.kept) << sc.name << ": a ray through the speck hits it only when it is kept";
    EXPECT_EQ(engine::Physics::overlapPoint(Vec2(2, 0.5f) * sc.scale), area)
        << sc.name << ": the slab beside the speck was expected to stay solid";
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SpeckTest,
    ::testing::Values(SpeckCase{"OnePixel", 0.01f, 1.0f, false}, SpeckCase{"JustUnderFourSlops", 0.019f, 1.0f, false},
                      SpeckCase{"ThreePixels", 0.03f, 1.0f, true}, SpeckCase{"OnePixelScaledUp", 0.01f, 4.0f, true},
                      SpeckCase{"BigPixelScaledDown", 0.1f, 0.1f, false}),
    [](const ::testing::TestParamInfo<SpeckCase>& info) { return std::string(info.param.name); });

TEST_F(StaticChainTest, AMovingBodyKeepsItsSmallShapes) {
    // Only static chains drop specks: a small moving piece is all speck and must still collide.
    engine::SceneObject* o = object("Chip", {0, 0.5f});
    auto* rb = o->addComponent<engine::RigidBody>();
    rb->setGravityScale(0.0f);
    auto* c = o->addComponent<engine::PolygonCollider>();
    c->setPoints({{-0.008f, -0.008f}, {0.008f, -0.008f}, {0.008f, 0.008f}, {-0.008f, 0.008f}});
    engine::Physics::sync();
    EXPECT_GT(c->fixtureCount(), 0) << "a moving collider smaller than a static speck was expected to keep its shape";
}

}  // namespace
