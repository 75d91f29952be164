// Controller2D::Move runs every frame for every moving character: it must not touch the heap.
#include "CharacterFixture.h"
#include "bench/AllocationCounter.h"

namespace {

class MoveAllocationTest : public CharacterFixture {};

TEST_F(MoveAllocationTest, MovingAgainstTerrainAllocatesNothing) {
    block(-20, 20, -2, 0, "Floor");
    block(3.0f, 4.0f, 0.0f, 5.0f, "Wall");
    Player* p = character(0.0f, 0.0f);
    engine::Time::setTimeScale(0.0f);
    frame();
    auto* c = p->object().getComponent<Controller2D>();
    c->Move(engine::Vec3(0.1f, -0.05f, 0.0f));  // first query brings the world up to date
    const long before = AllocationCount();
    for (int i = 0; i < 200; ++i) c->Move(engine::Vec3(i < 100 ? 0.1f : -0.1f, -0.05f, 0.0f));
    const long made = AllocationCount() - before;
    EXPECT_TRUE(c->collisions.below) << "expected the moves to run along the floor";
    EXPECT_EQ(made, 0) << "expected no heap allocation in 200 moves";
}

}  // namespace
