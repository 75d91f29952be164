// Player: jump physics, walking and facing, damage and knock-back from explosion triggers, and
// death inside or outside the playing field.
#include <cmath>
#include <ostream>
#include <string>

#include "CharacterFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/ui/NumberText.h"

namespace {

/// Test cases print as their names in failure messages.
template <class T>
    requires requires(const T& c) { c.name; }
// JumpCase has no `name`, so the constraint leaves it to GoogleTest's default printing; without
// the constraint, printing its rows would not compile.
void PrintTo(const T& c, std::ostream* os) {
    *os << c.name;
}

// SetUp lays out a field but no floor: tests that need ground call floor(), while those that
// mainly run physics steps leave the character unsupported.
class PlayerTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        field({0.0f, 0.0f}, {40.0f, 20.0f});
    }

    /// A flat floor with its top at y = 0.
    void floor() { block(-20, 20, -2, 0, "Floor"); }

    /// An explosion-like trigger: a circle of `radius` tagged `tag` at `at`, no rigid body unless
    /// `kinematic`.
    engine::SceneObject* blast(const char* tag, engine::Vec2 at, float radius = 1.5f, bool kinematic = false) {
        engine::SceneObject* o = scene().createObject(tag);
        o->setTag(tag);
        o->setLayer(11);
        o->transform().setPosition({at.x, at.y, 0.0f});
        if (kinematic) o->addComponent<engine::RigidBody>()->setBodyType(engine::BodyType::Kinematic);
        auto* circle = o->addComponent<engine::CircleCollider>();
        circle->setRadius(radius);
        circle->setTrigger(true);
        return o;
    }

    /// Runs one physics step at once (the frame loop would run one within a frame or two).
    static void step() { engine::Physics::step(); }

    /// A health label: a NumberText on the character's "Health" child.
    static NumberText* label(Player& p) {
        // Needs an active "Health" child, since the lookup returns nullptr otherwise. An existing
        // NumberText is reused, so repeated calls give the same one.
        engine::SceneObject* h = Player::FinObjectChildByName(&p.object(), "Health");
        return h->getComponent<NumberText>() ? h->getComponent<NumberText>() : h->addComponent<NumberText>();
    }
};

// `gravity` and `takeOff` follow from the first two fields. Height 4 in 0.4 s gives -8 / 0.16 =
// -50 and a take-off of 50 * 0.4 = 20; height 2 in 0.5 s gives -4 / 0.25 = -16 and 16 * 0.5 = 8.
struct JumpCase {
    float height;
    float apexTime;
    float gravity;
    float takeOff;
};

class JumpTest : public PlayerTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpTest, JumpReachesItsApexHeightAtItsApexTime) {
    const JumpCase k = GetParam();
    floor();
    Player* p = character(0.0f, 0.0f);
    p->jumpHeight = k.height;
    p->timeToJumpApex = k.apexTime;
    frames(3);
    EXPECT_FLOAT_EQ(p->Gravity(), k.gravity) << "expected gravity -2h/t^2";
    EXPECT_FLOAT_EQ(p->JumpVelocity(), k.takeOff) << "expected take-off speed |gravity| t";

    // Small frames so the hand-integrated path stays close to the ideal parabola.
    const float dt = 1.0f / 480.0f;
    const float start = bottomOf(*p);
    // The character has not been made the acting one: a jump command takes off without isChoose,
    // while a walk command would be dropped.
    p->move = Player::Move::JumpLeft;
    float apex = start, apexAt = 0.0f, t = 0.0f;
    // An ideal jump lasts twice the apex time, so three times leaves one apexTime to spare for the
    // landing. With 0.4 s that is 1.2 s, about 576 frames of 1/480 s.
    for (int i = 0; i < static_cast<int>(3.0f * k.apexTime / dt); ++i) {
        frame(dt);
        t += dt;
        if (bottomOf(*p) > apex) {
            apex = bottomOf(*p);
            apexAt = t;
        }
    }
    // The margins allow for stepwise integration: 3% of height 4 is 0.12, and the 0.01 s below is
    // just under five frames of 1/480 s.
    EXPECT_NEAR(apex - start, k.height, 0.03f * k.height) << "expected the jump to rise to jumpHeight";
    EXPECT_NEAR(apexAt, k.apexTime, 0.01f) << "expected the apex at timeToJumpApex";
    EXPECT_NEAR(bottomOf(*p), start, 1e-3f) << "expected the character back on the floor";
    EXPECT_EQ(p->move, Player::Move::None) << "expected the landing to end the jump";
}

INSTANTIATE_TEST_SUITE_P(Jumps, JumpTest,
                         ::testing::Values(JumpCase{4.0f, 0.4f, -50.0f, 20.0f}, JumpCase{2.0f, 0.5f, -16.0f, 8.0f}));

struct LandingCase {
    const char* name;
    Player::Move jump;
    float frameSeconds;
};

class LandingTest : public PlayerTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(LandingTest, AJumpTakesOffOnceAndEndsOnLanding) {
    const LandingCase k = GetParam();
    floor();
    Player* p = character(0.0f, 0.0f);
    p->isChoose = true;
    frames(3, k.frameSeconds);
    p->move = k.jump;
    int takeOffs = 0;
    bool grounded = true;
    // Two simulated seconds are far more than one jump needs, so a command that survived the
    // landing would take off again and be counted.
    for (int i = 0; i < static_cast<int>(2.0f / k.frameSeconds); ++i) {
        frame(k.frameSeconds);
        const bool onFloor = bottomOf(*p) < 0.01f;
        // Counts changes from floor to air. The 0.01 threshold keeps tiny gaps above the floor
        // from passing for flight.
        if (grounded && !onFloor) ++takeOffs;
        grounded = onFloor;
    }
    EXPECT_EQ(takeOffs, 1) << "expected one take-off per jump command, whatever the landing distance";
    EXPECT_EQ(p->move, Player::Move::None) << "expected the landing to end the jump";
    EXPECT_NEAR(bottomOf(*p), 0.0f, 1e-3f) << "expected the character on the floor";
    const float travelled = p->transform().position().x;
    EXPECT_GT(std::fabs(travelled), 1.0f) << "expected the jump to carry the character sideways";
    EXPECT_EQ(travelled < 0.0f, k.jump == Player::Move::JumpLeft) << "expected the jump's own direction";
}

// The frame length decides how far above the floor the last airborne frame ends, so landings are
// tried at several rates to vary that gap.
INSTANTIATE_TEST_SUITE_P(Frames, LandingTest,
                         ::testing::Values(LandingCase{"Left30", Player::Move::JumpLeft, 1.0f / 30},
                                           LandingCase{"Left60", Player::Move::JumpLeft, 1.0f / 60},
                                           LandingCase{"Left144", Player::Move::JumpLeft, 1.0f / 144},
                                           LandingCase{"Right30", Player::Move::JumpRight, 1.0f / 30},
                                           LandingCase{"Right60", Player::Move::JumpRight, 1.0f / 60}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, WalkingApproachesMoveSpeedWithoutPassingItAndFacesItsWay) {
    floor();
    Player* p = character(0.0f, 0.0f);
    p->isChoose = true;
    frames(2);
    p->move = Player::Move::MoveLeft;
    float fastest = 0.0f;
    for (int i = 0; i < 40; ++i) {
        frame();
        // Walking left gives a negative x velocity, so the sign is flipped to get a speed. The
        // peak is kept because an overshoot that settled later would slip past the final check.
        fastest = std::max(fastest, -p->Velocity().x);
        ASSERT_LE(fastest, p->moveSpeed + 1e-4f) << "expected the walk never to pass moveSpeed";
    }
    EXPECT_NEAR(p->Velocity().x, -p->moveSpeed, 0.01f) << "expected the walk to settle at moveSpeed";
    EXPECT_LT(p->transform().position().x, -2.0f) << "expected the character to have walked left";
    EXPECT_EQ(p->dir, Player::Direction::left) << "expected the character to face left";
    EXPECT_EQ(p->transform().localScale(), engine::Vec3(-1, 1, 1)) << "expected the body mirrored";
    engine::SceneObject* h = Player::FinObjectChildByName(&p->object(), "Health");
    // The root's mirroring also reaches its children. The label's own -1 cancels it, -1 times -1
    // being 1, so the digits read normally.
    EXPECT_EQ(h->transform().localScale(), engine::Vec3(-1, 1, 1)) << "expected the health label mirrored back";

    p->move = Player::Move::MoveRight;
    frames(30);
    EXPECT_EQ(p->dir, Player::Direction::right) << "expected the character to turn right";
    EXPECT_EQ(h->transform().localScale(), engine::Vec3(1, 1, 1)) << "expected the label unmirrored";
    EXPECT_TRUE(p->object().getComponent<Controller2D>()->collisions.below) << "expected the walk to stay grounded";
}

TEST_F(PlayerTest, NonActingCharacterDoesNotWalkAndLeavesTheMarker) {
    floor();
    Player* p = character(0.0f, 0.0f);
    // The Ref turns false once its object is destroyed, which lets the test ask about the marker
    // after it is gone; a raw pointer would dangle.
    engine::Ref<engine::SceneObject> marker = scene().createObject("Marker");
    marker->setTag("MyTurn");
    frames(2);
    p->move = Player::Move::MoveRight;
    frames(20);
    EXPECT_NEAR(p->transform().position().x, 0.0f, 1e-4f) << "expected a character that is not acting to stand";
    EXPECT_EQ(p->move, Player::Move::None) << "expected its stale walk command dropped";
    EXPECT_TRUE(marker && !marker->destroyPending()) << "expected the acting character's marker kept";

    p->isChoose = true;
    p->move = Player::Move::MoveRight;
    frame();
    // The second frame leaves time for a destruction that was merely queued in the first.
    frame();
    EXPECT_FALSE(marker) << "expected the acting character's move to remove the marker";
}

TEST_F(PlayerTest, RotateRightFacesRightAndStopsTheWalk) {
    floor();
    Player* p = character(0.0f, 0.0f);
    p->isChoose = true;
    frames(2);
    p->move = Player::Move::MoveLeft;
    frames(20);
    ASSERT_EQ(p->dir, Player::Direction::left) << "expected the walk to face left first";
    p->move = Player::Move::None;
    // No frame runs between this call and the checks, so RotateRight alone must turn the
    // character, unmirror body and label, and clear the leftward speed built up over the 20
    // frames.
    p->RotateRight();
    EXPECT_EQ(p->dir, Player::Direction::right) << "expected dir right";
    EXPECT_EQ(p->transform().localScale(), engine::Vec3(1, 1, 1)) << "expected the scale unmirrored";
    EXPECT_EQ(Player::FinObjectChildByName(&p->object(), "Health")->transform().localScale(), engine::Vec3(1, 1, 1))
        << "expected the label unmirrored";
    EXPECT_EQ(p->Velocity().x, 0.0f) << "expected the horizontal velocity cleared";
}

struct DamageCase {
    const char* name;
    const char* tag;
    bool shield;
    int before;
    int after;
};

class DamageTest : public PlayerTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamageTest, ExplosionTagsTakeTheirDamage) {
    const DamageCase k = GetParam();
    floor();
    Player* p = character(0.0f, 0.0f);
    p->isShield = k.shield;
    p->Health = k.before;
    NumberText* text = label(*p);
    frames(2);
    engine::Log::Capture log;
    blast(k.tag, {0.0f, 0.2f});
    step();
    EXPECT_EQ(p->Health, k.after) << "expected Health " << k.before << " -> " << k.after << " from " << k.tag;
    // A tag that does no damage has no reason to write the label, so the text is checked for a
    // changed Health alone.
    if (k.after != k.before) {
        EXPECT_EQ(text->_NUMBER, std::to_string(k.after)) << "expected the label to show the new health";
    }
    EXPECT_EQ(log.contains(engine::LogLevel::Info, "Va cham voi dan bazoo"), std::string(k.tag) == "Explosion_Bazoo")
        << "expected the bazooka line for the bazooka tag only";
}

// Unshielded, the bazooka takes 11 and poison 10; a shield brings either down to 3. Health stops
// at 0: 5 - 11, 7 - 10 and 2 - 3 would be negative, yet those rows expect 0. "Explosion" and
// "Bullet" leave the 100 untouched.
INSTANTIATE_TEST_SUITE_P(Tags, DamageTest,
                         ::testing::Values(DamageCase{"Bazooka", "Explosion_Bazoo", false, 100, 89},
                                           DamageCase{"BazookaShield", "Explosion_Bazoo", true, 100, 97},
                                           DamageCase{"Poison", "Explosion_Poison", false, 100, 90},
                                           DamageCase{"PoisonShield", "Explosion_Poison", true, 100, 97},
                                           DamageCase{"BazookaFloor", "Explosion_Bazoo", false, 5, 0},
                                           DamageCase{"PoisonFloor", "Explosion_Poison", false, 7, 0},
                                           DamageCase{"ShieldFloor", "Explosion_Bazoo", true, 2, 0},
                                           DamageCase{"KnockBackOnly", "Explosion", false, 100, 100},
                                           DamageCase{"OtherTag", "Bullet", false, 100, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TriggerSetupCase {
    const char* name;
    bool kinematic;
};

class TriggerSetupTest : public PlayerTest, public ::testing::WithParamInterface<TriggerSetupCase> {};

TEST_P(TriggerSetupTest, ExplosionTriggerReachesTheCharactersTriggerBox) {
    // The character carries only a trigger box (no rigid body); the explosion only a trigger circle.
    Player* p = character(3.0f, 0.0f);
    frames(1);
    // The circle's left edge is at 3.8 - 0.6 = 3.2, near enough to the character at x 3 to overlap
    // its box. The later circle begins at 5.0 - 0.6 = 4.4 and misses it.
    engine::SceneObject* b = blast("Explosion_Bazoo", {3.8f, 0.5f}, 0.6f, GetParam().kinematic);
    step();
    EXPECT_EQ(p->Health, 89) << "expected one contact after one step";
    // Damage is due on entering the overlap; if it came with each step, Health would drop to 78
    // and then 67 here.
    step();
    step();
    EXPECT_EQ(p->Health, 89) << "expected no second contact while the overlap lasts";
    scene().destroyImmediate(b);
    blast("Explosion_Bazoo", {5.0f, 0.5f}, 0.6f, GetParam().kinematic);
    step();
    EXPECT_EQ(p->Health, 89) << "expected no contact from a circle that does not reach the box";
}

INSTANTIATE_TEST_SUITE_P(Bodies, TriggerSetupTest,
                         ::testing::Values(TriggerSetupCase{"Static", false}, TriggerSetupCase{"Kinematic", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct KnockCase {
    const char* name;
    float above;  // character above the explosion
    float side;   // character x minus explosion x
    bool pushed;
    engine::Vec2 velocity;
};

class KnockBackTest : public PlayerTest, public ::testing::WithParamInterface<KnockCase> {};

TEST_P(KnockBackTest, ExplosionBelowPushesByHeightAndSide) {
    const KnockCase k = GetParam();
    Player* p = character(0.0f, 0.0f);
    frames(1);
    // Read after the frame, because without a floor the character may have begun to fall, and the
    // offsets have to be exact for `above` to select the push.
    const engine::Vec3 at = p->transform().position();
    // Subtracting the offsets puts the blast on the opposite side: side 0.5 and above 0.2 place it
    // 0.5 to the left and 0.2 below. Radius 2.5 keeps the overlap even in the row that is 1.5
    // above.
    blast("Explosion", {at.x - k.side, at.y - k.above}, 2.5f);
    step();
    EXPECT_EQ(p->isCollectBullet, k.pushed) << "expected knock-back " << k.pushed;
    if (k.pushed) {
        EXPECT_NEAR(p->CollectVelocity().x, k.velocity.x, 1e-5f) << "expected collectVelocity.x " << k.velocity.x;
        EXPECT_NEAR(p->CollectVelocity().y, k.velocity.y, 1e-5f) << "expected collectVelocity.y " << k.velocity.y;
    }
    EXPECT_EQ(p->Health, 100) << "expected no damage from a plain explosion";
}

// The x push points away from the blast and is weaker higher up: size 2 at heights 0 and 0.2, but
// 1.5 at height 1.5. The y push is 2 in the three pushed rows. Height 0 still pushes, -0.3 does
// not.
INSTANTIATE_TEST_SUITE_P(Positions, KnockBackTest,
                         ::testing::Values(KnockCase{"NearRight", 0.2f, 0.5f, true, {2.0f, 2.0f}},
                                           KnockCase{"HighLeft", 1.5f, -0.5f, true, {-1.5f, 2.0f}},
                                           KnockCase{"LevelLeft", 0.0f, -0.5f, true, {-2.0f, 2.0f}},
                                           KnockCase{"Below", -0.3f, 0.5f, false, {0.0f, 0.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, KnockBackFliesAwayWithoutTurningAndEndsOnLanding) {
    floor();
    Player* p = character(0.0f, 0.0f);
    p->isChoose = true;
    frames(2);
    p->move = Player::Move::MoveRight;  // ignored during the knock-back
    // The blast lies 0.5 to the right of the character and about 0.2 under its transform, which
    // sits 0.5 above its bottom. That makes the push go left, against the MoveRight command and
    // the facing.
    blast("Explosion", {0.5f, 0.3f}, 1.0f);
    step();
    ASSERT_TRUE(p->isCollectBullet) << "expected the blast to start a knock-back";
    float highest = 0.0f;
    int flight = 0;
    // The limit of 300 frames makes a knock-back that does not end fail at the check below instead
    // of looping forever.
    while (p->isCollectBullet && flight < 300) {
        frame();
        ++flight;
        highest = std::max(highest, bottomOf(*p));
        EXPECT_EQ(p->dir, Player::Direction::right) << "expected no turning during the knock-back";
    }
    EXPECT_FALSE(p->isCollectBullet) << "expected the knock-back to end on landing";
    EXPECT_GT(highest, 0.02f) << "expected the character thrown upward";
    EXPECT_LT(p->transform().position().x, -0.05f) << "expected the character thrown to the left, away from the blast";
}

TEST_F(PlayerTest, ZeroHealthDiesAtTheNextFrameTick) {
    floor();
    Player* p = character(0.0f, 0.0f);
    // 11 is the unshielded bazooka damage, so the hit lands on exactly 0 without relying on the
    // clamp.
    p->Health = 11;
    frames(2);
    blast("Explosion_Bazoo", {0.0f, 0.5f});
    step();
    ASSERT_EQ(p->Health, 0) << "expected the hit to bring Health to exactly 0";
    EXPECT_TRUE(p->CheckDie()) << "expected 0 health to count as death";
    // The hit itself lowers Health and nothing more; removal waits for the frame below. The Ref
    // lets the test see both states.
    engine::Ref<engine::SceneObject> body(&p->object());
    EXPECT_TRUE(body) << "expected the character still present until its next tick";
    frame();
    EXPECT_FALSE(body) << "expected the character removed after its next frame tick";
}

struct FieldCase {
    const char* name;
    engine::Vec2 position;  // character bottom-centre
    bool acting;
    bool changeUnderWay;
    bool turnChanges;
};

// Derives from CharacterFixture, not PlayerTest, so that the test lays out its own smaller,
// off-centre field instead of the 40 by 20 one.
class FieldTest : public CharacterFixture, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldTest, LeavingTheFieldKillsAndHandsTheTurnOnOnce) {
    const FieldCase k = GetParam();
    // Field box 10 x 4 scaled by 2: x in [-9, 11], y from -4 up (centre (1, 0)).
    field({1.0f, 0.0f}, {10.0f, 4.0f}, {2.0f, 2.0f});
    VantorGameController* m = match();
    Player* p = character(0.0f, 0.0f);
    frames(1);
    // Setting the flag beforehand imitates a change of turn already running, which the death must
    // not start a second time.
    m->gameState.IsChangding = k.changeUnderWay;
    p->isChoose = k.acting;
    ASSERT_FALSE(p->CheckDie()) << "expected the character alive inside the field";
    const int before = scene().sequenceCount();
    engine::Ref<engine::SceneObject> body(&p->object());
    // The cases give the character's bottom, and the transform sits 0.5 above it. BelowActing puts
    // it at -4.7 + 0.5 = -4.2, just under the edge at -4; x 11.2 passes the right edge at 11 and
    // -9.2 the left one at -9.
    p->transform().setPosition({k.position.x, k.position.y + 0.5f, 0.0f});
    engine::Time::setTimeScale(0.0f);  // no fall: the position alone decides
    frame();
    EXPECT_FALSE(body) << "expected the character removed at once";
    // With a change already under way the flag is true either way, so the sequence count below is
    // what shows that no second one began.
    EXPECT_EQ(m->gameState.IsChangding, k.changeUnderWay || k.turnChanges)
        << "expected a change of turn " << (k.turnChanges ? "started" : "not started");
    EXPECT_EQ(scene().sequenceCount() - before, k.turnChanges ? 1 : 0)
        << "expected exactly " << (k.turnChanges ? 1 : 0) << " change of turn running";
}

// The first three rows cross one edge apiece and hand the turn on. The last two hold that back,
// because a change is already running or because the character was not acting; its removal is
// expected in all five.
INSTANTIATE_TEST_SUITE_P(
    Exits, FieldTest,
    ::testing::Values(FieldCase{"BelowActing", {0.0f, -4.7f}, true, false, true},
                      FieldCase{"LeftActing", {-9.2f, 0.0f}, true, false, true},
                      FieldCase{"RightActing", {11.2f, 0.0f}, true, false, true},
                      FieldCase{"BelowWhileChanging", {0.0f, -4.7f}, true, true, false},
                      FieldCase{"RightNotActing", {11.2f, 0.0f}, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, FinObjectChildByNameSearchesActiveDescendantsDepthFirst) {
    Player* p = character(0.0f, 0.0f);
    engine::SceneObject& root = p->object();
    engine::SceneObject* arm = scene().createObject("Arm", &root);
    engine::SceneObject* hand = scene().createObject("Hand", arm);
    engine::SceneObject* hidden = scene().createObject("Hidden", &root);
    scene().createObject("Deep", hidden);
    // "Deep" can be reached only through "Hidden", so switching the parent off must hide the child
    // as well.
    hidden->setActive(false);
    // This one sits directly under the root but is created after Arm: a breadth-first search would
    // return it, while depth-first enters Arm and finds the Hand there.
    engine::SceneObject* secondHand = scene().createObject("Hand", &root);
    EXPECT_EQ(Player::FinObjectChildByName(&root, "Hero"), &root) << "expected the parent itself to count";
    EXPECT_EQ(Player::FinObjectChildByName(&root, "Hand"), hand) << "expected the depth-first first match";
    EXPECT_NE(Player::FinObjectChildByName(&root, "Hand"), secondHand) << "expected the later sibling not chosen";
    EXPECT_EQ(Player::FinObjectChildByName(&root, "Deep"), nullptr) << "expected inactive subtrees skipped";
    EXPECT_EQ(Player::FinObjectChildByName(&root, "Missing"), nullptr) << "expected nullptr for a missing name";
    EXPECT_EQ(Player::FinObjectChildByName(nullptr, "Hand"), nullptr) << "expected nullptr for no parent";
}

}  // namespace
