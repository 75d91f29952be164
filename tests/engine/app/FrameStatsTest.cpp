// Frame-time statistics: phases inside the frame, counts from the physics world, CSV rows.
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/app/FrameStats.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"

using namespace engine;

namespace {

// Clears the scene and the physics state both before and after each test, because both are global
// and a body left behind would change the counts the next test reads.
class FrameStatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerPhysicsTypes();
        Scene::resetAll();
        Physics::reset();
    }
    void TearDown() override {
        Scene::resetAll();
        Physics::reset();
    }
    // Sleeping lasts at least the time asked for but may last longer, so the tests can only set
    // lower bounds on measured times.
    static void wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    // The name may hold a slash: "missing-folder/x" becomes framestats-missing-folder/x.csv, which
    // lies in a folder the tests do not create.
    static std::string csvPath(const char* name) {
        return (std::filesystem::path(VANTOR_BUILD_DIR) / (std::string("framestats-") + name + ".csv")).string();
    }
};

TEST_F(FrameStatsTest, PhasesFallInsideTheFrameAndCountsComeFromTheWorld) {
    SceneObject* crate = Scene::active().createObject("Crate");
    crate->addComponent<RigidBody>();
    crate->addComponent<BoxCollider>();
    Scene::active().createObject("Floor")->addComponent<BoxCollider>();
    // Brings the physics world up to date with the components just added, so that the body count
    // read next includes them.
    Physics::sync();
    const int bodies = Physics::world().bodyCount();

    FrameStats stats;
    stats.beginFrame();
    stats.beginPhysics();
    wait(3);
    stats.endPhysics();
    stats.beginRender();
    wait(2);
    stats.endRender();
    stats.endFrame();
    ASSERT_EQ(stats.samples().size(), 1u) << "one frame, one sample";
    const FrameStats::Sample& s = stats.samples().back();
    EXPECT_GE(s.physicsMs, 3.0) << "the physics phase lasted at least its 3 ms";
    EXPECT_GE(s.renderMs, 2.0) << "the render phase at least its 2 ms";
    // The phases follow one another inside the frame, so their sum cannot exceed the total. With
    // overlapping phases this would not hold.
    EXPECT_GE(s.totalMs, s.physicsMs + s.renderMs) << "the frame holds both phases";
    EXPECT_EQ(s.bodies, bodies) << "bodies are the world's";
    EXPECT_GT(s.bodies, 0) << "the crate and the floor have bodies";

    // The second frame has no physics phase and sets its counts by hand. Its physics time must be
    // 0 and not the 3 ms or more left from the frame before.
    stats.beginFrame();
    stats.setCounts(7, 9);
    stats.endFrame();
    EXPECT_EQ(stats.samples().back().bodies, 7) << "counts set by hand win";
    EXPECT_EQ(stats.samples().back().physicsMs, 0.0) << "a frame without physics has no physics time";
    EXPECT_EQ(stats.samples().back().frame, 2) << "frames are numbered from 1";

    // Two frames are already recorded, so kHistory + 5 more make kHistory + 7 in all, and the size
    // must still stop at kHistory.
    for (size_t i = 0; i < FrameStats::kHistory + 5; ++i) {
        stats.beginFrame();
        stats.endFrame();
    }
    EXPECT_EQ(stats.samples().size(), FrameStats::kHistory) << "the graph keeps a bounded history";
}

TEST_F(FrameStatsTest, RowsAreWrittenAsCsvAndAnUnwritablePathIsLogged) {
    const std::string path = csvPath("rows");
    {
        // The inner block ends the life of this object before the file is read, so the check does
        // not depend on when rows are flushed.
        FrameStats stats;
        ASSERT_TRUE(stats.writeCsv(path)) << "the build folder is writable";
        for (int i = 0; i < 3; ++i) {
            stats.beginFrame();
            // The contacts become 0, 10 and 20, which lets the reading loop tell the rows apart:
            // row 3 must end with 10 * (3 - 1) = 20.
            stats.setCounts(i, 10 * i);
            stats.endFrame();
        }
    }
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "frame,total_ms,physics_ms,render_ms,bodies,contacts") << "the header names the columns";
    int rows = 0;
    while (std::getline(in, line)) {
        ++rows;
        EXPECT_EQ(line.substr(0, line.find(',')), std::to_string(rows)) << "row " << rows << " starts with its frame";
        // The text after the last comma is the contacts column, the last one in the header.
        EXPECT_EQ(line.substr(line.rfind(',') + 1), std::to_string(10 * (rows - 1))) << "and ends with its contacts";
    }
    EXPECT_EQ(rows, 3) << "one row per frame";
    std::filesystem::remove(path);

    Log::Capture log;
    FrameStats bad;
    EXPECT_FALSE(bad.writeCsv(csvPath("missing-folder/x"))) << "a path in a missing folder cannot be written";
    EXPECT_EQ(log.count(LogLevel::Error), 1) << "and says so in one error line";
    // A failed writeCsv must not stop the recording of frames.
    bad.beginFrame();
    bad.endFrame();
    EXPECT_EQ(bad.samples().size(), 1u) << "the figures are still kept for the graph";
}

}  // namespace
