// The same scene built and stepped the same way gives the same result bit for bit, wherever its
// objects lie in memory (window sizes and other allocations move them), and the broad-phase
// placeholders that give moving bodies low proxy ids are invisible to everything else.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"

namespace physicstest {
namespace {

using namespace engine;

class RepeatableTest : public PhysicsTest {
protected:
    /// Ground, a rig of six collider objects that becomes one body after a few steps, and pieces
    /// dropped, destroyed and dropped again. `layout` shifts where everything is allocated.
    std::vector<float> run(int layout) {
        Scene::resetAll();
        Physics::reset();
        std::vector<std::unique_ptr<char[]>> junk;
        std::vector<SceneObject*> spacers;
        auto shift = [&](int k) {
            for (int i = 0; i < (layout * 7 + k) % 5 + layout; ++i) {
                junk.emplace_back(new char[std::size_t(24 + 40 * ((layout + i + k) % 9))]);
                spacers.push_back(object("Spacer"));
            }
        };
        shift(0);
        object("Ground")->addComponent<PolygonCollider>()->setPoints(groundOutline());
        SceneObject* rig = object("Rig", {0.0f, 2.0f});
        for (int i = 0; i < 6; ++i) {
            shift(i + 1);
            SceneObject* part = object("Part" + std::to_string(i), {0.3f * float(i) - 0.75f, 0.2f * float(i % 3)}, rig);
            part->addComponent<BoxCollider>()->setSize({0.35f, 0.3f + 0.05f * float(i)});
        }
        for (SceneObject* s : spacers) scene().destroyImmediate(s);
        steps(3);
        rig->addComponent<RigidBody>()->setUseAutoMass(true);
        std::vector<RigidBody*> pieces;
        for (int i = 0; i < 4; ++i) {
            shift(10 + i);
            pieces.push_back(dynamicBox("Piece" + std::to_string(i), {-6.0f + 3.0f * float(i), 1.0f + 0.4f * float(i)}, {0.6f, 0.4f}));
        }
        steps(60);
        scene().destroyImmediate(&pieces[1]->object());
        scene().destroyImmediate(&pieces[2]->object());
        steps(1);
        pieces.push_back(dynamicBox("Again", {-3.0f, 1.5f}, {0.5f, 0.5f}));
        steps(140);
        std::vector<float> state;
        for (const char* name : {"Rig", "Piece0", "Piece3", "Again"}) {
            const RigidBody* rb = scene().find(name)->getComponent<RigidBody>();
            const Vec2 p = rb->position();
            state.insert(state.end(), {p.x, p.y, rb->rotation(), rb->velocity().x, rb->velocity().y});
        }
        state.push_back(float(Physics::world().box2d().GetContactCount()));
        return state;
    }
};

TEST_F(RepeatableTest, RunsRepeatBitForBitWhereverObjectsLieInMemory) {
    const std::vector<float> first = run(0);
    for (int layout = 1; layout <= 3; ++layout)
        EXPECT_EQ(run(layout), first) << "layout " << layout << " was expected to end exactly like layout 0";
    EXPECT_LT(first[1], 1.0f) << "the rig was expected to fall onto the ground, at y " << first[1];
}

TEST_F(RepeatableTest, ThePlaceholdersAreNeitherCountedNorFound) {
    object("Ground")->addComponent<PolygonCollider>()->setPoints(groundOutline());
    steps(1);
    const int groundBodies = Physics::world().bodyCount();
    ASSERT_EQ(Physics::world().fixtureCount(), 1) << "the ground was expected to be one chain loop";
    // More moving fixtures than there are placeholders, made and destroyed twice over.
    std::vector<SceneObject*> boxes;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 1100; ++i) {
            RigidBody* rb = dynamicBox("Box", {float(i % 100) - 50.0f, 5.0f + float(i / 100)}, {0.2f, 0.2f});
            rb->setGravityScale(0.0f);
            boxes.push_back(&rb->object());
        }
        steps(2);
        EXPECT_EQ(Physics::world().fixtureCount(), 1101) << "round " << round << ": one fixture per box and the ground's";
        EXPECT_EQ(Physics::world().bodyCount(), 1100 + groundBodies) << "round " << round << ": one body per box and the ground's";
        for (SceneObject* o : boxes) scene().destroyImmediate(o);
        boxes.clear();
        steps(1);
        EXPECT_EQ(Physics::world().fixtureCount(), 1) << "round " << round << ": only the ground's fixture was expected to stay";
    }
    // A ray long enough to cross the far corner where the placeholders lie meets nothing there.
    const float far = 4.0e5f;
    EXPECT_TRUE(Physics::castRayAll({0.0f, -3.0f}, {-1.0f, -1.0f}, 2.0f * far, LayerMask::all()).empty())
        << "a ray far beyond the usable range was expected to meet nothing";
    RigidBody* rb = dynamicBox("Faller", {0.0f, 2.0f}, {0.5f, 0.5f});
    steps(100);
    EXPECT_NEAR(rb->position().y, 0.25f, 0.02f) << "a box dropped after all that was expected to rest on the ground";
}

// Box2D keeps a fixture's proxies protected; member pointers named through a derived class read
// them.
struct FixtureProxies : b2Fixture {
    static std::vector<int> ids(const b2Fixture& f) {
        constexpr b2FixtureProxy* b2Fixture::*proxies = &FixtureProxies::m_proxies;
        constexpr int32 b2Fixture::*count = &FixtureProxies::m_proxyCount;
        std::vector<int> out;
        for (int i = 0; i < f.*count; ++i) out.push_back((f.*proxies)[i].proxyId);
        return out;
    }
};

TEST_F(RepeatableTest, AsManyMovingFixturesAsTheSettingHoldsTakeIdsBelowTheTerrains) {
    for (const int held : {0, 1, 8}) {
        Scene::resetAll();
        Physics::reset();
        Physics::settings().reservedProxyIds = held;
        object("Ground")->addComponent<PolygonCollider>()->setPoints(groundOutline());
        steps(1);
        for (int i = 0; i < held + 3; ++i)
            dynamicBox("Box", {float(i) - 5.0f, 2.0f}, {0.2f, 0.2f})->setGravityScale(0.0f);
        steps(1);
        std::vector<int> moving;
        int lowestStatic = 1 << 30;
        for (const b2Body* b = Physics::world().box2d().GetBodyList(); b; b = b->GetNext())
            for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                if (f->IsSensor()) continue;  // placeholders
                for (int id : FixtureProxies::ids(*f)) {
                    if (b->GetType() == b2_dynamicBody) moving.push_back(id);
                    else lowestStatic = std::min(lowestStatic, id);
                }
            }
        ASSERT_EQ(moving.size(), std::size_t(held + 3)) << held << " held: one proxy per box";
        EXPECT_EQ(std::count_if(moving.begin(), moving.end(), [&](int id) { return id < lowestStatic; }), held)
            << held << " held: as many boxes as ids held were expected to take ids below the ground's";
    }
}

}  // namespace
}  // namespace physicstest
