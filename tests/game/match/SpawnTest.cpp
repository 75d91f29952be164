// Match set-up: the map is created, both teams are spawned on the field's top edge on ground, at
// least the gap apart whatever their teams, and set-up always finishes.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "MatchFixture.h"
#include "engine/data/TypeRegistry.h"

using engine::Log;
using engine::LogLevel;

/// Counts the "CheckIslands" messages its object receives (a terrain's splitter answers them).
class IslandCheckProbe : public engine::Component {
public:
    int calls = 0;
    void CheckIslands() { ++calls; }
    // The terrain is asked through a message name, so the method has to be registered as a
    // receiver under exactly that name for the calls to be counted.
    static void describe(engine::TypeBuilder<IslandCheckProbe>& t) { t.receiver("CheckIslands", &IslandCheckProbe::CheckIslands); }
};

// Spawn positions are drawn at random, so these tests check ranges, gaps and counts read back from
// the tagged objects in the scene, not exact places.
class Spawn : public MatchFixture {
protected:
    /// x of every spawned character of both teams.
    std::vector<float> spawnedX() {
        std::vector<float> xs;
        for (const char* tag : {"Player", "Enemy"})
            for (engine::SceneObject* o : tagged(tag)) xs.push_back(o->transform().position().x);
        return xs;
    }

    // Takes a copy because it sorts. After sorting, the closest pair is always a pair of
    // neighbours: 3, 1, 1.8 becomes 1, 1.8, 3 and gives 0.8. Fewer than two values give 1e9, so
    // callers check the number of characters first.
    static float smallestGap(std::vector<float> xs) {
        std::sort(xs.begin(), xs.end());
        float gap = 1e9f;
        for (size_t i = 1; i < xs.size(); ++i) gap = std::min(gap, xs[i] - xs[i - 1]);
        return gap;
    }
};

TEST_F(Spawn, TheTerrainIsAskedToCountItsIslandsOnceAFrameAfterTheMapIsBuilt) {
    engine::TypeRegistry::instance().add<IslandCheckProbe>("IslandCheckProbe");
    writeFlatMap();
    makeMatch(1, 1);
    frame();  // set-up builds the map
    ASSERT_EQ(tagged("Maps").size(), 1u) << "expected the map built at set-up";
    engine::SceneObject* terrain = tagged("Maps")[0]->children().front();
    // The probe goes on after set-up has built the map and before the next frame, when the message
    // is due. Added any later, it would miss the call.
    auto* probe = terrain->addComponent<IslandCheckProbe>();
    // Several frames, so that a message repeated every frame would raise the count above 1.
    frames(5);
    EXPECT_EQ(probe->calls, 1) << "expected the terrain asked once, in the frame after set-up";
}

TEST_F(Spawn, SpacingHoldsAcrossTeams) {
    // Ground over x in [-8, 8] only: ten characters crowd it, so a gap broken between teams shows.
    writeMap("Narrow", {{0, -1, 16, 2}}, -12, 12, -4, 4);
    // Fixed seeds make each draw repeatable, and four of them try different layouts. Nine placed
    // characters block at most 9 x 1.5 = 13.5 of the 16 units at a gap of 0.75, so there is always
    // room for the tenth.
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        reset();
        engine::installMediaFrameHook();
        engine::Random::seed(seed);
        VantorGameController* c = makeMatch(5, 1, "Narrow");
        frame();
        ASSERT_EQ(tagged("Player").size(), 5u) << "seed " << seed << ": expected five green characters";
        ASSERT_EQ(tagged("Enemy").size(), 5u) << "seed " << seed << ": expected five blue characters";
        const std::vector<float> xs = spawnedX();
        // The small tolerance absorbs float rounding in positions that lie exactly one gap apart.
        EXPECT_GE(smallestGap(xs), VantorGameController::SpawnGap - 1e-5f)
            << "seed " << seed << ": expected every pair of characters at least the gap apart";
        for (float x : xs) EXPECT_TRUE(x >= -8.0f && x <= 8.0f) << "seed " << seed << ": expected x " << x << " over ground";
        for (const char* tag : {"Player", "Enemy"})
            for (engine::SceneObject* o : tagged(tag))
                EXPECT_FLOAT_EQ(o->transform().position().y, 4.0f) << "expected spawning on the field's top edge";
        EXPECT_EQ(tagged("Maps").size(), 1u) << "expected the map created";
        EXPECT_EQ(c->numberPlayer, 5) << "expected the scene's team size kept";
    }
}

TEST_F(Spawn, RejectsHolesDeeperThanTheRayAndBeyondTheTerrain) {
    // Field [-10, 10] x [-14, 5]: spawn line [-8, 8] at y 5. Ground tops at 0 over [-6, -2] and
    // [2, 6]; the pit between has its floor at -12 (17 below the line), beyond +-6 nothing.
    writeMap("Pit", {{-4, -1, 4, 2}, {4, -1, 4, 2}, {0, -13, 4, 2}}, -10, 10, -14, 5);
    // The pit floor lies 17 below the spawn line, farther than the 10-unit rays reach, so x
    // between -2 and 2 has to be refused although there is terrain beneath it.
    VantorGameController* c = makeMatch(3, 1, "Pit");
    frame();
    const std::vector<float> xs = spawnedX();
    ASSERT_EQ(xs.size(), 6u) << "expected six characters";
    for (float x : xs)
        EXPECT_TRUE((x >= -6.0f && x <= -2.0f) || (x >= 2.0f && x <= 6.0f))
            << "expected x " << x << " above ground within reach, not over the pit or past the terrain";
    EXPECT_EQ(c->numberPlayer, 3) << "expected the scene's team size kept";
}

TEST_F(Spawn, BoundedWhenNoGroundAtAll) {
    writeMap("Void", {}, -10, 10, -4, 4);
    Log::Capture log;
    makeMatch(2, 1, "Void");
    // One frame for set-up, then the full number of frames the controller waits for terrain to
    // appear. Only after that wait does it fall back and place the teams anyway.
    frames(1 + VantorGameController::GroundWaitFrames);
    EXPECT_EQ(tagged("Player").size(), 2u) << "expected set-up to finish and place both green characters";
    EXPECT_EQ(tagged("Enemy").size(), 2u) << "expected set-up to finish and place both blue characters";
    // The two warnings mark two stages: first the spacing is given up, and when that finds no
    // ground either, characters are placed without any.
    EXPECT_TRUE(log.contains(LogLevel::Warning, "relaxing the spacing")) << "expected the relaxed draw logged";
    EXPECT_TRUE(log.contains(LogLevel::Warning, "no ground found")) << "expected the fallback logged";
}

TEST_F(Spawn, TooCrowdedRelaxesTheGap) {
    // A ledge 1 unit wide: two characters cannot keep 0.75 to a third.
    writeMap("Ledge", {{3.5f, -1, 1, 2}}, -10, 10, -4, 4);
    Log::Capture log;
    // Four characters have to share the ledge from x 3 to 4, where three of them at 0.75 would
    // already need 1.5 units. The gap has to give way, but the rule to stand above ground does
    // not.
    makeMatch(2, 1, "Ledge");
    frame();
    const std::vector<float> xs = spawnedX();
    ASSERT_EQ(xs.size(), 4u) << "expected all four characters placed";
    for (float x : xs) EXPECT_TRUE(x >= 3.0f && x <= 4.0f) << "expected x " << x << " on the ledge";
    EXPECT_TRUE(log.contains(LogLevel::Warning, "relaxing the spacing")) << "expected the relaxed gap logged";
}

TEST_F(Spawn, GroundOutOfRayReachUsesTheHighestGround) {
    // Floors 14 and 11 below the spawn line (both beyond the 10-unit rays); the higher is [3, 5].
    writeMap("Deep", {{-4, -11, 8, 2}, {4, -8, 2, 2}}, -10, 10, -12, 4);
    Log::Capture log;
    makeMatch(1, 1, "Deep");
    frame();
    const std::vector<float> xs = spawnedX();
    ASSERT_EQ(xs.size(), 2u) << "expected both characters placed";
    for (float x : xs) EXPECT_TRUE(x >= 3.0f && x <= 5.0f) << "expected x " << x << " above the highest ground";
    // The highest ground is 2 units wide and the first character blocks at most 1.5 of it, so the
    // second can still keep the gap even in the fallback.
    EXPECT_GE(smallestGap(xs), VantorGameController::SpawnGap - 1e-5f) << "expected the fallback to keep the gap where it can";
    EXPECT_TRUE(log.contains(LogLevel::Warning, "above the highest ground")) << "expected the scan fallback logged";
}

TEST_F(Spawn, ReplacesMapAndTeamsAndPlacesTheCamera) {
    writeFlatMap();
    // Both objects are held by Ref, which turns false once its object is destroyed, so they can
    // still be tested after set-up has removed them.
    engine::Ref<engine::SceneObject> oldMap = addTagged("Maps", "OldMap");
    engine::Ref<engine::SceneObject> stale = addTagged("Player", "Stale");
    makeMatch(1, 1);
    frame();
    EXPECT_FALSE(oldMap) << "expected the old map removed";
    EXPECT_FALSE(stale) << "expected characters of the scene removed";
    ASSERT_EQ(tagged("Maps").size(), 1u) << "expected only the new map";
    EXPECT_EQ(tagged("Maps")[0]->name(), "Flat(Clone)") << "expected the chosen map";
    EXPECT_EQ(engine::Camera::main()->transform().position(), engine::Vec3(0, 0, -10))
        << "expected the camera at (0, 0, -10)";
}

TEST_F(Spawn, MissingMapTemplateIsLoggedAndSetUpGoesOn) {
    writeFlatMap();
    Log::Capture log;
    VantorGameController* c = makeMatch(1, 1);
    // Set-up runs in the controller's first frame, so the index has to be changed between
    // makeMatch and frame.
    c->indexMap = 5;
    frame();
    EXPECT_TRUE(log.contains(LogLevel::Warning, "map index 5")) << "expected the missing map logged";
    EXPECT_TRUE(tagged("Player").empty()) << "expected no characters without a field";
    run(1.0f);
    EXPECT_TRUE(c->gameState.IsGamePlay) << "expected the match to run on";
}

TEST_F(Spawn, TerrainBuiltAfterSetUpIsWaitedFor) {
    // Terrain made from an image gets its colliders at its own first tick, after the set-up.
    writeMap("Void", {}, -10, 10, -4, 4);
    Log::Capture log;
    makeMatch(2, 1, "Void");
    frame();
    EXPECT_TRUE(tagged("Player").empty()) << "expected the spawn to wait while the field has no terrain";
    // The ground arrives after set-up has finished but while the controller is still waiting, so
    // the teams must be placed by the normal rules, with the gap kept and no fallback logged.
    addGround({-5, -1, 6, 2});  // top at 0 over [-8, -2]
    frames(2);
    const std::vector<float> xs = spawnedX();
    ASSERT_EQ(xs.size(), 4u) << "expected the teams spawned once terrain exists";
    for (float x : xs) EXPECT_TRUE(x >= -8.0f && x <= -2.0f) << "expected x " << x << " over the late terrain";
    EXPECT_GE(smallestGap(xs), VantorGameController::SpawnGap - 1e-5f) << "expected the gap kept";
    EXPECT_FALSE(log.contains("relaxing")) << "expected no fallback once terrain came";
}
