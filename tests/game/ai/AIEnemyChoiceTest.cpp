// Weapon slot choice by level, launch angles by level and the level-1 overshoot.
#include <cmath>
#include <map>
#include <set>

#include "AiFixture.h"

// Checks the choices the computer draws at random: weapon slot, launch angle and overshoot. Slot
// tests open slots in the controller's records, set a level and place targets, then ask ArcSlots
// for the candidates or ChoosePick for one result of the whole path through target choice.
// LaunchAngle and Overshoot are static and take the level as an argument, so their tests place no
// characters. Random results are judged over many draws, by their shares or their extremes.
class AIEnemyChoice : public AiFixture {};

TEST_F(AIEnemyChoice, OpenSlotsAreListedInTheChoiceOrder) {
    struct Case {
        std::initializer_list<int> open;
        int level;
        std::vector<int> expected;
    };
    // The result is the fixed order 11 2 8 0 5 6 9 1 3 4 7 10 with the closed slots left out, so
    // open 0, 1, 2 gives 2, 0, 1. Level 3 also drops slot 6, which is why {6} alone leaves an
    // empty list there.
    const Case cases[] = {
        {{0, 1, 2}, 1, {2, 0, 1}},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 1, {11, 2, 8, 0, 5, 6, 9, 1, 3, 4, 7, 10}},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 2, {11, 2, 8, 0, 5, 6, 9, 1, 3, 4, 7, 10}},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 3, {11, 2, 8, 0, 5, 9, 1, 3, 4, 7, 10}},
        {{3, 6, 9}, 2, {6, 9, 3}},
        {{6}, 3, {}},
        {{}, 1, {}},
    };
    AIEnemy* ai = shooter();
    for (const Case& c : cases) {
        controller->level = c.level;
        setOpen(controller->listStateGunEnemy, c.open);
        EXPECT_EQ(ai->ArcSlots(), c.expected) << "expected the open slots in the order 11 2 8 0 5 6 9 1 3 4 7 10 at level "
                                              << c.level;
    }
}

TEST_F(AIEnemyChoice, NothingStoredDrawsSlots2_0_1EvenlyAndLogsTheChoice) {
    struct Case {
        const char* what;
        engine::Vec2 target;
        const char* targetCase;
    };
    // The wall hides targets on the left.
    const Case cases[] = {{"a target in sight", {6.0f, 0.0f}, "Mục tiêu trường hợp 3"},
                          {"every target hidden and far", {-6.0f, 0.0f}, "Mục tiêu trường hợp 4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // gtest runs SetUp once per test, so a loop that needs a fresh scene per row calls reset
        // and SetUp itself; otherwise the visible target of the first row would still be there in
        // the second.
        reset();
        SetUp();
        AIEnemy* ai = shooter();
        wall({-0.6f, 0.0f}, {0.1f, 2.0f});
        character("Target", "Player", c.target);
        std::map<int, int> counts;
        const int draws = 3000;
        engine::Log::Capture log;
        for (int i = 0; i < draws; ++i) ++counts[ai->ChoosePick()];
        EXPECT_TRUE(log.contains(c.targetCase)) << "expected " << c.targetCase;
        // Checked before the loop below, because counts[slot] inserts a zero entry for a missing
        // slot and would change the size.
        EXPECT_EQ(counts.size(), 3u) << "expected only slots 0, 1 and 2";
        for (int slot : {0, 1, 2}) {
            // Of 3000 draws about 1000 should fall on each slot with a standard deviation near 26,
            // so the tolerance of 0.03, or 90 draws, is roughly 3.5 deviations wide.
            EXPECT_NEAR(counts[slot] / static_cast<double>(draws), 1.0 / 3.0, 0.03)
                << "expected slot " << slot << " about one time in three";
            EXPECT_TRUE(log.contains("Chọn súng bắn vòng cung: " + std::to_string(slot)))
                << "expected the choice of slot " << slot << " in the log";
        }
    }
}

TEST_F(AIEnemyChoice, Level3NeverChoosesSlot6) {
    controller->level = 3;
    setOpen(controller->listStateGunEnemy, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    AIEnemy* ai = shooter();
    // This target has to leave the slot to the draw: with slots 7 and 8 open, a weak one at short
    // range would give case 5 and a fixed slot.
    character("Target", "Player", {6.0f, 0.0f});
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(ai->ChoosePick());
    EXPECT_EQ(seen.count(6), 0u) << "expected slot 6 never chosen at level 3";
    EXPECT_EQ(seen.size(), 11u) << "expected every other open slot to come up";

    controller->level = 1;
    seen.clear();
    for (int i = 0; i < 2000; ++i) seen.insert(ai->ChoosePick());
    EXPECT_EQ(seen.count(6), 1u) << "expected slot 6 among the choices below level 3";
}

TEST_F(AIEnemyChoice, ShortRangeCaseGetsItsWeapon) {
    struct Case {
        const char* what;
        engine::Vec2 at;
        std::initializer_list<int> open;
        int expected;
    };
    const Case cases[] = {
        {"weak target in sight takes slot 8", {3.0f, 0.0f}, {0, 1, 2, 8}, 8},
        {"weak target out of sight takes slot 7", {-3.0f, 0.0f}, {0, 1, 2, 7}, 7},
        {"both short-range slots open, in sight", {3.0f, 0.0f}, {0, 1, 2, 7, 8}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        SetUp();
        setOpen(controller->listStateGunEnemy, c.open);
        AIEnemy* ai = shooter();
        wall({-0.6f, 0.0f}, {0.1f, 2.0f});
        character("Weak", "Player", c.at, 30);
        engine::Log::Capture log;
        EXPECT_EQ(ai->ChoosePick(), c.expected) << "expected case 5 to choose slot " << c.expected;
        // The slot alone does not prove the path: with 0, 1, 2 and 8 open an ordinary draw can
        // also return 8, so the log line shows that case 5 made the choice.
        EXPECT_TRUE(log.contains("Mục tiêu trường hợp 5")) << "expected case 5";
    }
}

TEST_F(AIEnemyChoice, AnglesBelowLevel3StayInTheirBands) {
    struct Case {
        float x;
        float lo, hi;
    };
    // One edge of the band is 85 on the right or 95 on the left, the other follows the direction.
    // The right adds 50 near level (330 + 50 - 360 = 20), 10 from 45 upwards (60 + 10 = 70) and
    // 100 from 270 to 315 (290 + 100 - 360 = 30); the left subtracts the same amounts (224 - 50 =
    // 174, 120 - 10 = 110, 260 - 100 = 160). At 136 the moving edge, 86, becomes the lower one. At
    // 80 and 100 the band shrinks to a single angle.
    const Case cases[] = {
        {180.0f, 95.0f, 130.0f}, {136.0f, 86.0f, 95.0f},  {224.0f, 95.0f, 174.0f}, {225.0f, 95.0f, 125.0f},
        {260.0f, 95.0f, 160.0f}, {100.0f, 95.0f, 95.0f},  {135.0f, 95.0f, 125.0f}, {330.0f, 20.0f, 85.0f},
        {30.0f, 80.0f, 85.0f},   {1.0f, 51.0f, 85.0f},    {290.0f, 30.0f, 85.0f},  {315.0f, 55.0f, 85.0f},
        {60.0f, 70.0f, 85.0f},   {80.0f, 85.0f, 85.0f},   {45.0f, 55.0f, 85.0f},   {120.0f, 95.0f, 110.0f},
        // Level to the right and straight below join their neighbours' bands.
        {0.0f, 50.0f, 85.0f},    {270.0f, 10.0f, 85.0f},
    };
    for (int level : {1, 2}) {
        for (const Case& c : cases) {
            float least = 1e9f, most = -1e9f;
            for (int i = 0; i < 400; ++i) {
                const std::optional<float> a = AIEnemy::LaunchAngle(c.x, level);
                ASSERT_TRUE(a.has_value()) << "expected a shot for direction " << c.x;
                least = std::min(least, *a);
                most = std::max(most, *a);
            }
            const float lo = c.lo;
            EXPECT_GE(least, lo - 1e-3f) << "expected angles of at least " << lo << " for direction " << c.x;
            EXPECT_LE(most, c.hi + 1e-3f) << "expected angles of at most " << c.hi << " for direction " << c.x;
            // The 1e-3 slack keeps both strict comparisons true for bands of zero width: at
            // direction 80 the spread is 0, and 0 < 0.001 and 0 > -0.001 hold.
            EXPECT_LT(most - least, c.hi - lo + 1e-3f) << "expected the band for direction " << c.x;
            EXPECT_GT(most - least, 0.9f * (c.hi - lo) - 1e-3f)
                << "expected draws spread over the band " << lo << ".." << c.hi << " for direction " << c.x;
        }
        for (float x : {85.0f, 90.0f, 95.0f}) {
            const std::optional<float> a = AIEnemy::LaunchAngle(x, level);
            ASSERT_TRUE(a.has_value());
            EXPECT_EQ(*a, x) << "expected a near-vertical direction to be used as it is";
        }
    }
}

TEST_F(AIEnemyChoice, Level3AimsWithWholeDegreesInFixedBands) {
    struct Case {
        float x;
        int lo, hi;
    };
    const Case cases[] = {{96.0f, 95, 114}, {180.0f, 95, 114}, {269.0f, 95, 114}, {0.0f, 65, 84},
                          {30.0f, 65, 84},  {84.9f, 65, 84},   {271.0f, 65, 84},  {359.0f, 65, 84}};
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 1500; ++i) {
            const std::optional<float> a = AIEnemy::LaunchAngle(c.x, 3);
            ASSERT_TRUE(a.has_value()) << "expected a level-3 shot for direction " << c.x;
            ASSERT_EQ(*a, std::floor(*a)) << "expected a whole-degree angle, got " << *a;
            seen.insert(static_cast<int>(*a));
        }
        EXPECT_EQ(*seen.begin(), c.lo) << "expected the band to start at " << c.lo << " for direction " << c.x;
        EXPECT_EQ(*seen.rbegin(), c.hi) << "expected the band to end at " << c.hi << " for direction " << c.x;
        EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo + 1) << "expected every whole degree of the band";
    }
    for (float x : {85.0f, 91.5f, 95.0f}) EXPECT_EQ(AIEnemy::LaunchAngle(x, 3).value_or(-99.0f), x);
    // value_or(-99) turns a missing angle into a plain mismatch. Direction 270 belongs to neither
    // level-3 band and gives -1, slightly below horizontal, whereas levels 1 and 2 draw from 10 to
    // 85 there.
    EXPECT_EQ(AIEnemy::LaunchAngle(270.0f, 3).value_or(-99.0f), -1.0f) << "expected -1 straight below at level 3";
}

TEST_F(AIEnemyChoice, Level1OvershootsAboutOneShotInThree) {
    const engine::Vec3 vel(3.0f, 4.0f, 0.0f);
    const int shots = 3000;
    int overshoots = 0;
    for (int i = 0; i < shots; ++i) {
        const engine::Vec3 v = AIEnemy::Overshoot(vel, 1);
        // The exact comparison relies on Overshoot scaling by the same float factor: speed 5
        // becomes 6, and any vector other than this one or the unchanged one fails the test.
        if (v == vel * 1.2f)
            ++overshoots;
        else
            ASSERT_EQ(v, vel) << "expected the velocity unchanged or times 1.2";
    }
    EXPECT_NEAR(overshoots / static_cast<double>(shots), 1.0 / 3.0, 0.03) << "expected about one overshoot in three";
    for (int level : {2, 3})
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ(AIEnemy::Overshoot(vel, level), vel) << "expected no overshoot at level " << level;
}
