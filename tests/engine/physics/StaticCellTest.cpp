// Static colliders of one object share a static body per cell (StaticCell.h): the body lives as
// long as one of its colliders, carries only theirs, and a collider whose outline moves to another
// cell moves to that cell's body.
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "engine/physics/StaticCell.h"

namespace {

using namespace physicstest;
using engine::BoxCollider;
using engine::Physics;

class StaticCellTest : public PhysicsTest {
protected:
    /// A row of `n` 0.3-unit blocks 0.32 apart on one object, first one centred at x = 0.16.
    std::vector<BoxCollider*> row(int n) {
        engine::SceneObject* terrain = object("Terrain");
        std::vector<BoxCollider*> blocks;
        for (int i = 0; i < n; ++i) {
            auto* b = terrain->addComponent<BoxCollider>();
            b->setSize({0.3f, 0.3f});
            b->setOffset({0.16f + 0.32f * i, 0.16f});
            blocks.push_back(b);
        }
        Physics::sync();
        return blocks;
    }
    static bool hitAt(float x) { return Physics::overlapPoint({x, 0.16f}) != nullptr; }
};

TEST_F(StaticCellTest, BlocksShareTheirCellsBodyUntilTheLastOfThemGoes) {
    std::vector<BoxCollider*> blocks = row(8);  // two blocks in each of four cells
    // The object's own (empty) body and one per cell.
    EXPECT_EQ(Physics::world().bodyCount(), 1 + 4) << "eight blocks in four cells should make four cell bodies";
    // Take every other block out, then the rest: each remaining block stays solid, and a cell's
    // body goes with its last block.
    std::vector<bool> alive(8, true);
    for (int i : {0, 2, 4, 6, 1, 3, 5, 7}) {
        blocks[std::size_t(i)]->setEnabled(false);
        alive[std::size_t(i)] = false;
        Physics::sync();
        for (int j = 0; j < 8; ++j) {
            EXPECT_EQ(hitAt(0.16f + 0.32f * j), alive[std::size_t(j)]) << "block " << j << " after block " << i << " went";
        }
        if (i == 6) {
            EXPECT_EQ(Physics::world().bodyCount(), 1 + 4) << "each cell still has a block";
        }
    }
    EXPECT_EQ(Physics::world().bodyCount(), 0) << "no body should be left once every block is gone";
    EXPECT_EQ(Physics::world().fixtureCount(), 0);
}

TEST_F(StaticCellTest, ABlockMovedIntoAnotherCellTakesThatCellsBodyAndTheObjectMovesThemAll) {
    std::vector<BoxCollider*> blocks = row(2);  // one cell
    ASSERT_EQ(Physics::world().bodyCount(), 1 + 1) << "the object's own body and one cell's";
    blocks[1]->setOffset({0.16f + 0.32f * 5, 0.16f});
    Physics::sync();
    EXPECT_EQ(Physics::world().bodyCount(), 1 + 2) << "the moved block should be on a body of its own cell";
    EXPECT_TRUE(hitAt(0.16f)) << "the block left behind should stay";
    EXPECT_TRUE(hitAt(0.16f + 0.32f * 5)) << "the moved block should be where it went";
    EXPECT_FALSE(hitAt(0.48f)) << "and no longer where it was";

    // The object moves: every cell's body follows, once each.
    blocks[0]->object().transform().setLocalPosition({10.0f, 0.0f, 0.0f});
    Physics::sync();
    EXPECT_TRUE(hitAt(10.16f));
    EXPECT_TRUE(hitAt(10.0f + 0.16f + 0.32f * 5));
    EXPECT_FALSE(hitAt(0.16f)) << "nothing should be left where the object was";

    // A crate dropped on the moved blocks rests on them.
    engine::RigidBody* crate = dynamicBox("Crate", {10.16f, 1.0f}, {0.2f, 0.2f});
    steps(100);
    EXPECT_NEAR(position(&crate->object()).y, 0.42f, 0.03f) << "the crate should rest on the moved block (top at 0.31)";
}

}  // namespace
