// Line of sight, the teammate safety test and the five target cases, for both team roles.
#include <map>

#include "AiFixture.h"

namespace {

// Checks how the computer settles on a target, from the single tests up to the full choice.
// IdentifyTarget joins sight over terrain, range, health, open slots and, at level 3, the teammate
// test into a case number from 1 to 5, or 0 without opponents. Target and ShortRangeSlot give the
// outcome of that call, so they are read after it. The case table lists its opponents as rows that
// become Player characters, and a thin wall just left of the shooter hides those on that side.
struct Opponent {
    const char* name;
    engine::Vec2 at;
    int health;
};

}  // namespace

class AIEnemyTarget : public AiFixture {};

TEST_F(AIEnemyTarget, LineOfSightSeesOnlyTerrainBetween) {
    AIEnemy* ai = shooter();
    wall({-1.0f, 0.0f}, {0.2f, 2.0f});
    wall({3.0f, 3.0f}, {0.2f, 2.0f}, 9);  // a character-layer box does not block
    struct Case {
        engine::Vec3 target;
        int rays;
        bool blocked;
    };
    // The wall spans x from -1.1 to -0.9, so a target at -3 lies behind it and one at -0.5 in
    // front. The way to (6, 6) passes through the layer 9 box around (3, 3), which must not count
    // as terrain.
    const Case cases[] = {
        {{-3.0f, 0.0f, 0.0f}, 4, true},   // wall in between
        {{-0.5f, 0.0f, 0.0f}, 4, false},  // target in front of the wall
        {{4.0f, 0.0f, 0.0f}, 4, false},   // open side
        {{6.0f, 6.0f, 0.0f}, 4, false},   // through a box on layer 9
        {{-3.0f, 0.0f, 0.0f}, 1, true},   // one cast is enough
        {{-3.0f, 0.0f, 0.0f}, 0, false},  // test disabled
        {{-3.0f, 0.0f, 0.0f}, -2, false},
    };
    for (const Case& c : cases) {
        ai->horizontalRayCount = c.rays;
        EXPECT_EQ(ai->CheckCollectMap(c.target), c.blocked)
            << "expected terrain " << (c.blocked ? "" : "not ") << "to block the view of (" << c.target.x << ", "
            << c.target.y << ") with " << c.rays << " rays";
    }
}

TEST_F(AIEnemyTarget, DirectionIsCounterClockwiseFromPlusX) {
    struct Case {
        engine::Vec2 b;
        float degrees;
    };
    const Case cases[] = {{{1, 0}, 0.0f},    {{0, 1}, 90.0f},   {{-1, 0}, 180.0f},
                          {{0, -1}, 270.0f}, {{1, -1}, 315.0f}, {{-1, 1}, 135.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(AIEnemy::Direction({0, 0}, c.b), c.degrees, 1e-3f)
            << "expected direction " << c.degrees << " towards (" << c.b.x << ", " << c.b.y << ")";
    // A tiny negative angle is the hard input: -1e-9 radians is about -6e-8 degrees, and adding
    // 360 to that in float rounds to exactly 360, which lies outside [0, 360).
    const float justBelow = AIEnemy::Direction({0, 0}, {1.0f, -1e-9f});
    EXPECT_TRUE(justBelow >= 0.0f && justBelow < 360.0f) << "expected a direction in [0, 360), got " << justBelow;
}

TEST_F(AIEnemyTarget, NearTeammateInTheLineOfFireForbidsTheShortRangeChoice) {
    AIEnemy* ai = shooter();
    struct Case {
        engine::Vec2 mate;
        bool mateActing;
        const char* mateTag;
        bool allowed;
        const char* why;
    };
    // The line to the target runs along direction 0. A mate at (1, -0.3) has direction 343.3, so
    // the difference must be taken around the circle, as 16.7 degrees, for it to count as in the
    // line. That angle and 11.3 forbid the choice; 45 does not.
    const Case cases[] = {
        {{1.0f, 0.2f}, false, "Enemy", false, "teammate 11 degrees off the line"},
        {{1.0f, -0.3f}, false, "Enemy", false, "teammate across the 0/360 seam"},
        {{1.0f, 1.0f}, false, "Enemy", true, "teammate 45 degrees off the line"},
        {{-1.0f, 0.0f}, false, "Enemy", true, "teammate behind"},
        {{5.0f, 0.0f}, false, "Enemy", true, "teammate in line but beyond minDestince + 2"},
        {{1.0f, 0.0f}, true, "Enemy", true, "the acting character itself is not checked"},
        {{1.0f, 0.0f}, false, "Player", true, "an opponent in the line is no teammate"},
    };
    for (const Case& c : cases) {
        engine::SceneObject* mate = character("Mate", c.mateTag, c.mate);
        mate->getComponent<Player>()->isChoose = c.mateActing;
        EXPECT_EQ(ai->CheckPick_Flame({3.0f, 0.0f, 0.0f}), c.allowed)
            << "expected the choice " << (c.allowed ? "allowed" : "forbidden") << ": " << c.why;
        // Removed at once, since no frame runs between rows and a leftover mate could still stand
        // in the line during the next one.
        scene().destroyImmediate(mate);
    }
}

TEST_F(AIEnemyTarget, CasesFollowVisibilityRangeHealthAndOpenSlots) {
    // Opponents on the left stand behind a wall, those on the right are in sight.
    struct Case {
        const char* what;
        std::vector<Opponent> opponents;
        std::initializer_list<int> open;
        int level;
        engine::Vec2 teammate;  // (0, 0): none
        int expectedCase;
        const char* expectedTarget;  // "" for a random choice
        // -1 leaves the slot unchecked; it is not a value expected from ShortRangeSlot.
        int shortSlot;
    };
    // The rows show how the tests rank. A visible opponent at 1.5 is near and gives case 1; one at
    // 3 with health 30 gives case 5 if slot 8 is open and, at level 3, no teammate is in the way;
    // other visible ones give case 3. With nobody in sight, a weak one can give case 5 through
    // slot 7, a near one case 2 through slot 4, and what remains is case 4, a random opponent.
    // Where case 4 still names Weak, it is the sole candidate.
    const Case cases[] = {
        {"near visible comes first", {{"Near", {1.5f, 0}, 100}, {"Weak", {3.0f, 0}, 30}}, {0, 1, 2, 8}, 1, {}, 1, "Near", -1},
        {"weak visible just outside the near range", {{"Weak", {3.0f, 0}, 30}}, {0, 1, 2, 8}, 1, {}, 5, "Weak", 8},
        {"weak visible without slot 8", {{"Weak", {3.0f, 0}, 30}}, {0, 1, 2}, 1, {}, 3, "Weak", -1},
        {"healthy visible just outside the near range", {{"Fit", {3.0f, 0}, 60}}, {0, 1, 2, 8}, 2, {}, 3, "Fit", -1},
        {"level 3, teammate in the line of fire", {{"Weak", {3.0f, 0}, 30}}, {0, 1, 2, 8}, 3, {1.0f, 0.1f}, 3, "Weak", -1},
        {"level 3, teammate out of the way", {{"Weak", {3.0f, 0}, 30}}, {0, 1, 2, 8}, 3, {-1.0f, 0.5f}, 5, "Weak", 8},
        {"first visible after a hidden one", {{"Hidden", {-6.0f, 0}, 100}, {"Seen", {7.0f, 0}, 100}, {"Seen2", {8.0f, 0}, 100}},
         {0, 1, 2}, 1, {}, 3, "Seen", -1},
        {"hidden near with slot 4", {{"Far", {-8.0f, 0}, 100}, {"Close", {-1.5f, 0}, 100}}, {0, 1, 2, 4}, 1, {}, 2, "Close", -1},
        {"hidden weak with slot 7", {{"Weak", {-3.0f, 0}, 30}}, {0, 1, 2, 7}, 2, {}, 5, "Weak", 7},
        {"hidden weak with slot 7, level 3, teammate in line; slot 4 closed",
         {{"Weak", {-1.5f, 0}, 30}}, {0, 1, 2, 7}, 3, {-0.3f, 0.0f}, 4, "Weak", -1},
        {"hidden weak, level 3 test fails, near with slot 4", {{"Weak", {-1.5f, 0}, 30}}, {0, 1, 2, 4, 7}, 3, {-0.3f, 0.0f}, 2, "Weak", -1},
        {"hidden near without slot 4", {{"Close", {-1.5f, 0}, 100}, {"Far", {-8.0f, 0}, 100}}, {0, 1, 2}, 1, {}, 4, "", -1},
        {"all hidden and far", {{"A", {-6.0f, 0}, 100}, {"B", {-9.0f, 0}, 100}}, {0, 1, 2, 4, 7, 8}, 1, {}, 4, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        SetUp();
        controller->level = c.level;
        setOpen(controller->listStateGunEnemy, c.open);
        AIEnemy* ai = shooter();
        wall({-0.6f, 0.0f}, {0.1f, 2.0f});
        if (c.teammate != engine::Vec2(0.0f)) character("Mate", "Enemy", c.teammate);
        std::vector<engine::SceneObject*> opponents;
        for (const Opponent& o : c.opponents) opponents.push_back(character(o.name, "Player", o.at, o.health));

        engine::Log::Capture log;
        const int got = ai->IdentifyTarget();
        EXPECT_EQ(got, c.expectedCase) << "expected target case " << c.expectedCase;
        EXPECT_TRUE(log.contains("Mục tiêu trường hợp " + std::to_string(c.expectedCase)))
            << "expected the log line of case " << c.expectedCase;
        // ASSERT ends the test here, because the checks below dereference the pointer.
        ASSERT_NE(ai->Target(), nullptr) << "expected a target";
        if (*c.expectedTarget) {
            EXPECT_EQ(ai->Target()->name(), c.expectedTarget) << "expected the target " << c.expectedTarget;
        } else {
            EXPECT_TRUE(ai->Target()->compareTag("Player")) << "expected a random green character";
        }
        if (c.shortSlot >= 0) {
            EXPECT_EQ(ai->ShortRangeSlot(), c.shortSlot) << "expected case 5 to ask for its slot";
        }
    }
}

TEST_F(AIEnemyTarget, RandomTargetIsDrawnUniformly) {
    AIEnemy* ai = shooter();
    wall({-0.6f, 0.0f}, {0.1f, 2.0f});
    character("A", "Player", {-6.0f, 0.0f});
    character("B", "Player", {-9.0f, 0.0f});
    character("C", "Player", {-12.0f, 0.0f});
    std::map<std::string, int> counts;
    // 1500 draws give about 500 for each name with a standard deviation near 18, so the tolerance
    // of 0.05, or 75 draws, is about four deviations.
    const int draws = 1500;
    for (int i = 0; i < draws; ++i) {
        ASSERT_EQ(ai->IdentifyTarget(), 4) << "expected case 4 with every opponent hidden and far";
        ++counts[ai->Target()->name()];
    }
    for (const char* name : {"A", "B", "C"}) {
        const double share = counts[name] / static_cast<double>(draws);
        EXPECT_NEAR(share, 1.0 / 3.0, 0.05) << "expected " << name << " chosen about one time in three";
    }
}

// The one other character is a teammate in the open, so the result 0 and the null target show that
// it is not taken for an opponent. Callers have to handle the null.
TEST_F(AIEnemyTarget, NoOpponentsLeavesNoTarget) {
    AIEnemy* ai = shooter();
    character("Mate", "Enemy", {2.0f, 0.0f});
    EXPECT_EQ(ai->IdentifyTarget(), 0) << "expected no case without opponents";
    EXPECT_EQ(ai->Target(), nullptr) << "expected no target without opponents";
}

TEST_F(AIEnemyTarget, OnAGreenCharacterTheTeamsSwapRoles) {
    // The two lists differ, so a read from the wrong team shows up: green's slots come out as 8,
    // 0, 5 and blue's as 2, 0, 1.
    setOpen(controller->listStateGunPlayer, {0, 5, 8});
    setOpen(controller->listStateGunEnemy, {0, 1, 2});
    controller->level = 3;
    AIEnemy* ai = shooter("Player");
    EXPECT_TRUE(ai->PlaysGreen()) << "expected a green character to play for green";
    EXPECT_EQ(ai->OpponentTag(), "Enemy") << "expected green's opponents to be the blue team";
    EXPECT_EQ(ai->TeammateTag(), "Player") << "expected green's teammates to be the green team";
    EXPECT_EQ(ai->Records(), &controller->listStateGunPlayer) << "expected green's records";
    EXPECT_EQ(ai->ArcSlots(), (std::vector<int>{8, 0, 5})) << "expected the choice from green's open slots";

    // At distance 1 this mate would be the near target of case 1 if it counted as an opponent. It
    // also stands on the line to Blue, which turns case 5 (health 30, slot 8 open) into case 3 at
    // level 3.
    character("GreenMate", "Player", {1.0f, 0.0f});  // nearer than any opponent
    character("Blue", "Enemy", {3.0f, 0.0f}, 30);
    EXPECT_FALSE(ai->CheckPick_Flame({3.0f, 0.0f, 0.0f})) << "expected the green teammate in line to forbid the choice";
    EXPECT_EQ(ai->IdentifyTarget(), 3) << "expected case 3: slot 8 is open, but a green teammate blocks at level 3";
    ASSERT_NE(ai->Target(), nullptr);
    EXPECT_EQ(ai->Target()->name(), "Blue") << "expected a blue target for the green side";

    // Added after the target checks, since a second Enemy character would give green another
    // opponent. Both shooters share one controller, so the records must follow the character's
    // team.
    AIEnemy* blue = shooter("Enemy", {10.0f, 0.0f});
    EXPECT_EQ(blue->Records(), &controller->listStateGunEnemy) << "expected blue's records on a blue character";
    EXPECT_EQ(blue->ArcSlots(), (std::vector<int>{2, 0, 1})) << "expected blue's open slots on a blue character";
}
