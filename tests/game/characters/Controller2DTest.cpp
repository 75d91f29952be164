// Controller2D: rays from the inset box shorten each move against the terrain layer, set the
// contact flags, and end jumps and knock-backs on vertical contact.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "CharacterFixture.h"

namespace {

/// Test cases print as their names in failure messages.
template <class T>
    requires requires(const T& c) { c.name; }
void PrintTo(const T& c, std::ostream* os) {
    *os << c.name;
}

constexpr float kSkin = Controller2D::skinWidth;

class Controller2DTest : public CharacterFixture {
protected:
    /// A character started by one frame without letting it move (time scale 0), so Move can be
    /// called directly afterwards.
    Player* started(float x, float bottom, engine::Vec2 size = {0.6f, 1.0f}) {
        Player* p = character(x, bottom, size);
        engine::Time::setTimeScale(0.0f);
        frame();
        engine::Time::setTimeScale(1.0f);
        return p;
    }
    static Controller2D& ctl(Player& p) { return *p.object().getComponent<Controller2D>(); }
};

TEST_F(Controller2DTest, ZeroMoveCastsNoRayClearsFlagsAndStays) {
    // The box lies inside a terrain block: any ray cast would report it at distance 0.
    block(-5, 5, -5, 5);
    Player* p = started(0.0f, 0.0f);
    Controller2D& c = ctl(*p);
    c.collisions = {true, true, true, true};
    const engine::Vec3 before = p->transform().position();
    c.Move(engine::Vec3(0.0f));
    EXPECT_FALSE(c.collisions.above || c.collisions.below || c.collisions.left || c.collisions.right)
        << "expected every flag cleared and no ray cast for a zero move";
    EXPECT_EQ(p->transform().position(), before) << "expected a zero move to leave the object where it was";

    // The same box moved a little does see the block, so the test above would catch a cast.
    c.Move(engine::Vec3(0.0f, -0.1f, 0.0f));
    EXPECT_TRUE(c.collisions.below) << "expected a ray starting inside the block to report it";
}

struct WallCase {
    const char* name;
    float direction;  // +1 wall to the right, -1 to the left
};

class WallTest : public Controller2DTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallTest, StopsSkinWidthShortWithTheSideFlagSet) {
    const float dir = GetParam().direction;
    // Character box [-0.3, 0.3] wide; the wall's near face 0.5 beyond the box edge.
    const float face = dir * (0.3f + 0.5f);
    block(dir > 0 ? face : face - 1.0f, dir > 0 ? face + 1.0f : face, -2.0f, 3.0f, "Wall");
    Player* p = started(0.0f, 0.0f);
    Controller2D& c = ctl(*p);
    c.Move(engine::Vec3(dir * 2.0f, 0.0f, 0.0f));
    const float edge = p->transform().position().x + dir * 0.3f;
    // The ray origin (inset by the skin) stops skinWidth short of the face: the box meets it.
    EXPECT_NEAR(edge - dir * kSkin, face - dir * kSkin, 1e-4f)
        << "expected the inset edge to stop skinWidth short of the wall";
    EXPECT_NEAR(p->transform().position().x, dir * 0.5f, 1e-4f) << "expected the move shortened to the gap 0.5";
    EXPECT_EQ(c.collisions.right, dir > 0) << "expected right set only for a wall to the right";
    EXPECT_EQ(c.collisions.left, dir < 0) << "expected left set only for a wall to the left";
    EXPECT_FALSE(c.collisions.above || c.collisions.below) << "expected no vertical flag without vertical motion";
}

INSTANTIATE_TEST_SUITE_P(Sides, WallTest,
                         ::testing::Values(WallCase{"right", 1.0f}, WallCase{"left", -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Controller2DTest, VerticalPassUsesTheShortenedHorizontalOffset) {
    // A floor strip under x in [0.35, 0.75] only, out of reach of the rays at the start position;
    // a wall hanging from y = 0.2 up at x = 0.8, with nothing below it.
    block(0.35f, 0.75f, -1.0f, 0.0f, "Floor");
    block(0.8f, 1.0f, 0.2f, 3.0f, "Wall");
    Player* p = started(0.0f, 0.02f);
    Controller2D& c = ctl(*p);
    c.Move(engine::Vec3(2.0f, -0.1f, 0.0f));
    EXPECT_TRUE(c.collisions.right) << "expected the wall to stop the horizontal move";
    // Shortened to 0.5 the box spans [0.2, 0.8] and its middle rays find the strip; unshifted or
    // shifted by the full 2.0 no ray would have found anything.
    EXPECT_TRUE(c.collisions.below) << "expected the vertical rays to follow the shortened offset onto the floor";
    EXPECT_NEAR(bottomOf(*p), 0.0f, 1e-4f) << "expected the box to come down onto the floor";
}

TEST_F(Controller2DTest, StandingOnGroundKeepsContactWithoutSinking) {
    block(-5, 5, -1, 0);
    Player* p = started(0.0f, 0.3f);
    Controller2D& c = ctl(*p);
    c.Move(engine::Vec3(0.0f, -1.0f, 0.0f));
    EXPECT_TRUE(c.collisions.below) << "expected the fall to end on the ground";
    EXPECT_NEAR(bottomOf(*p), 0.0f, 1e-4f) << "expected the box to rest on the ground";
    for (int i = 0; i < 20; ++i) {
        const float y = p->transform().position().y;
        c.Move(engine::Vec3(0.0f, -50.0f * kFrame * kFrame, 0.0f));
        EXPECT_TRUE(c.collisions.below) << "expected below set at every resting frame (" << i << ")";
        EXPECT_NEAR(p->transform().position().y, y, 1e-4f) << "expected the resting displacement to shrink to zero";
    }
}

struct EndingCase {
    const char* name;
    Player::Move move;
    bool knockBack;
    float surfaceGap;   // free space between the box and the surface
    float direction;    // -1 floor below, +1 ceiling above
    float displacement; // size of the vertical move toward the surface
    Player::Move expectedMove;
    bool expectedKnockBack;
};

class EndingTest : public Controller2DTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EndingTest, VerticalContactEndsJumpsAndKnockBacks) {
    const EndingCase& k = GetParam();
    if (k.direction < 0) block(-5, 5, -1, 0, "Floor");
    else block(-5, 5, 1.0f + k.surfaceGap, 3.0f + k.surfaceGap, "Ceiling");
    Player* p = started(0.0f, k.direction < 0 ? k.surfaceGap : 0.0f);
    p->move = k.move;
    p->isCollectBullet = k.knockBack;
    Controller2D& c = ctl(*p);
    c.Move(engine::Vec3(0.0f, k.direction * k.displacement, 0.0f));
    EXPECT_TRUE(k.direction < 0 ? c.collisions.below : c.collisions.above) << "expected the surface to be hit";
    EXPECT_EQ(p->move, k.expectedMove) << "expected move " << static_cast<int>(k.expectedMove);
    EXPECT_EQ(p->isCollectBullet, k.expectedKnockBack) << "expected knock-back " << k.expectedKnockBack;
}

using M = Player::Move;
INSTANTIATE_TEST_SUITE_P(
    Cases, EndingTest,
    ::testing::Values(
        // A right jump ends at any vertical contact, near or far, ceiling or floor.
        EndingCase{"JumpRightFarCeiling", M::JumpRight, false, 0.5f, 1, 1.0f, M::None, false},
        EndingCase{"JumpRightFarFloor", M::JumpRight, false, 0.5f, -1, 1.0f, M::None, false},
        // A left jump ends only when the contact is closer than 0.1.
        EndingCase{"JumpLeftFarCeiling", M::JumpLeft, false, 0.5f, 1, 1.0f, M::JumpLeft, false},
        EndingCase{"JumpLeftFarFloor", M::JumpLeft, false, 0.5f, -1, 1.0f, M::JumpLeft, false},
        EndingCase{"JumpLeftNearCeiling", M::JumpLeft, false, 0.03f, 1, 0.2f, M::None, false},
        EndingCase{"JumpLeftNearFloor", M::JumpLeft, false, 0.03f, -1, 0.2f, M::None, false},
        // Walks are not ended by vertical contact.
        EndingCase{"WalkOnFloor", M::MoveRight, false, 0.03f, -1, 0.2f, M::MoveRight, false},
        // A knock-back ends only on a contact closer than 0.1.
        EndingCase{"KnockBackNearFloor", M::None, true, 0.03f, -1, 0.2f, M::None, false},
        EndingCase{"KnockBackNearCeiling", M::None, true, 0.03f, 1, 0.2f, M::None, false},
        EndingCase{"KnockBackFarFloor", M::None, true, 0.5f, -1, 1.0f, M::None, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Controller2DTest, KnockBackEndsOnceTheFallReachesTheGround) {
    block(-5, 5, -1, 0);
    Player* p = started(0.0f, 0.5f);
    p->isCollectBullet = true;
    Controller2D& c = ctl(*p);
    c.Move(engine::Vec3(0.0f, -1.0f, 0.0f));
    EXPECT_TRUE(p->isCollectBullet) << "expected a knock-back to survive a contact 0.5 away";
    c.Move(engine::Vec3(0.0f, -0.05f, 0.0f));
    EXPECT_FALSE(p->isCollectBullet) << "expected the next contact, at the skin, to end it";
}

struct RayCountCase {
    int requested;
    int used;
};

void PrintTo(const RayCountCase& c, std::ostream* os) { *os << c.requested << " rays"; }

class RayCountTest : public Controller2DTest, public ::testing::WithParamInterface<RayCountCase> {};

TEST_P(RayCountTest, CountsBelowTwoAreRaisedToTwo) {
    const RayCountCase k = GetParam();
    Player* p = character(0.0f, 0.0f, {0.6f, 1.0f});
    Controller2D& c = ctl(*p);
    c.horizontalRayCount = k.requested;
    c.verticalRayCount = k.requested;
    engine::Time::setTimeScale(0.0f);
    frame();
    EXPECT_EQ(c.horizontalRayCount, k.used) << "expected " << k.requested << " horizontal rays used as " << k.used;
    EXPECT_EQ(c.verticalRayCount, k.used) << "expected " << k.requested << " vertical rays used as " << k.used;
    // Rays spread over the inset box from one edge to the other.
    EXPECT_NEAR(c.HorizontalRaySpacing() * (k.used - 1), 1.0f - 2 * kSkin, 1e-5f)
        << "expected the horizontal rays to span the inset height";
    EXPECT_NEAR(c.VerticalRaySpacing() * (k.used - 1), 0.6f - 2 * kSkin, 1e-5f)
        << "expected the vertical rays to span the inset width";
}

INSTANTIATE_TEST_SUITE_P(Counts, RayCountTest,
                         ::testing::Values(RayCountCase{0, 2}, RayCountCase{1, 2}, RayCountCase{-3, 2},
                                           RayCountCase{2, 2}, RayCountCase{5, 5}));

TEST_F(Controller2DTest, TwoRaysFindAnObstacleAtTheTopCorner) {
    // A ledge that only the topmost horizontal ray meets: with one ray (no spread) it would be missed.
    block(0.5f, 1.5f, 0.9f, 3.0f, "Ledge");
    Player* p = character(0.0f, 0.0f, {0.6f, 1.0f});
    ctl(*p).horizontalRayCount = 1;
    engine::Time::setTimeScale(0.0f);
    frame();
    ctl(*p).Move(engine::Vec3(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(ctl(*p).collisions.right) << "expected the top ray to meet the ledge";
    EXPECT_NEAR(p->transform().position().x, 0.2f, 1e-4f) << "expected the move stopped at the ledge";
}

TEST_F(Controller2DTest, RaysIgnoreLayersOutsideTheMask) {
    engine::SceneObject* other = block(-5, 5, -1, 0, "Decoration");
    other->setLayer(2);
    Player* p = started(0.0f, 0.2f);
    ctl(*p).Move(engine::Vec3(0.0f, -0.5f, 0.0f));
    EXPECT_FALSE(ctl(*p).collisions.below) << "expected a block on layer 2 to be invisible to the rays";
    EXPECT_NEAR(bottomOf(*p), -0.3f, 1e-4f) << "expected the whole move to be made";
}

}  // namespace
