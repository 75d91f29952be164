// Each demo scene played with its input script, doing what its tooltip says; the state of the
// scene afterwards shows that the demonstrated capability worked.
#include "DemoRunFixture.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleEmitter.h"
#include "toolkit/samples/Quarn_Water.h"

using namespace demorun;
using engine::Vec2;
using engine::Vec3;

namespace {

// An empty subclass gives these tests a suite name of their own. SetUp and TearDown still come
// from DemoRunFixture, so each test starts from a reset engine with random seed 1, which a
// scripted run needs to be repeatable.
class DemoScriptsTest : public DemoRunFixture {};

}  // namespace

TEST_F(DemoScriptsTest, ClickToStampCutsHolesAndTheBouldersDropIntoThem) {
    engine::Log::Capture log;
    ASSERT_TRUE(Start("DemoClickToStamp")) << "scene and script load";
    // The baselines below are read after these 50 frames, once the boulder is at rest. They have
    // to come before the clicks take effect, or part of the change would already be in them.
    Run(50);
    const int before = SolidPixels("Ground");
    const float restingY = Find("Boulder B")->transform().position().y;
    ASSERT_GT(before, 100000) << "the ground took its alpha from its sprite";
    Run(190);
    // Whole-number percentage: the product comes first, because 97 / 100 alone would be 0. With
    // 200000 pixels before, fewer than 194000 may remain, so more than 3 percent has to go.
    EXPECT_LT(SolidPixels("Ground"), before * 97 / 100) << "the clicks removed ground pixels";
    // AlphaAt returns -1 when the object or its destructible is missing, so an exact 0 also shows
    // that the ground still exists. The next check reads a far point, which rules out a ground
    // that was erased altogether.
    EXPECT_EQ(AlphaAt("Ground", Vec2(0.0f, -2.3f)), 0) << "a click point is a hole";
    EXPECT_GT(AlphaAt("Ground", Vec2(-6.0f, -3.0f)), 200) << "away from the clicks the ground stays";
    EXPECT_LT(Find("Boulder B")->transform().position().y, restingY - 1.0f) << "the boulder above the shaft fell in";
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << Errors(log);
}

TEST_F(DemoScriptsTest, DragToSliceCutsTheObjectsIntoPiecesThatFallApart) {
    engine::Log::Capture log;
    ASSERT_TRUE(Start("DemoDragToSlice")) << "scene and script load";
    Run(50);
    // Starting matches by name prefix, so the pieces of a cut object count under the same prefix
    // as the whole. That is why a count of 2 or more further down means the object was split.
    const std::size_t objects = Starting("Tower").size() + Starting("Crate").size() + Starting("Pillar").size();
    ASSERT_EQ(objects, 3u) << "one tower, one crate, one pillar";
    const int towerPixels = SolidPixels("Tower");
    const Vec3 towerAt = Find("Tower")->transform().position();
    Run(250);
    EXPECT_GE(Starting("Tower").size(), 2u) << "the tower's top was cut off into a piece of its own";
    EXPECT_GE(Starting("Crate").size(), 2u) << "the crate was cut in two";
    EXPECT_GE(Starting("Pillar").size(), 2u) << "the pillar was cut in two";
    // SolidPixels adds up all pieces with the prefix, so a split alone leaves the sum as it was
    // and only erased pixels lower it. With 50000 pixels at the start, this check and the next
    // accept 45001 to 49999.
    EXPECT_LT(SolidPixels("Tower"), towerPixels) << "the cut removed a line of pixels";
    EXPECT_GT(SolidPixels("Tower"), towerPixels * 9 / 10) << "only a thin line of pixels";
    // Pieces start where the whole object was; the cut-off top slides down the slanted cut.
    float farthest = 0.0f;
    // The list does not tell which piece is the cut-off top, so the largest distance from the old
    // tower position is taken. A piece that stayed in place adds a distance near 0 and does not
    // disturb the result.
    for (engine::SceneObject* piece : Starting("Tower"))
        farthest = std::max(farthest, glm::length(piece->transform().position() - towerAt));
    EXPECT_GT(farthest, 0.5f) << "the tower's top slid off the cut";
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << Errors(log);
}

TEST_F(DemoScriptsTest, DragToShootBlastsHolesIntoTheTowerAndSplitsIt) {
    engine::Log::Capture log;
    ASSERT_TRUE(Start("DemoDragToShoot")) << "scene and script load";
    Run(50);
    const int towerPixels = SolidPixels("Tower");
    Run(370);
    // An empty list would also fit a run in which nothing was fired; the pixel loss checked next
    // shows that shots landed. Objects already waiting for destruction are not counted by
    // Starting.
    EXPECT_TRUE(Starting("Bullet").empty()) << "every ball hit something and was replaced by its explosion";
    EXPECT_LT(SolidPixels("Tower"), towerPixels * 95 / 100) << "the explosions blew pixels out of the tower";
    EXPECT_GE(Starting("Tower").size(), 2u) << "five blasts in a row broke the tower in two";
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << Errors(log);
}

TEST_F(DemoScriptsTest, DensityMapLetsSoftStoneGoAndKeepsTheHardVeins) {
    engine::Log::Capture log;
    ASSERT_TRUE(Start("DemoDensity")) << "scene and script load";
    Run(30);
    // Both points are world positions and are read again after the clicks, so the comparison holds
    // only while the rock stays where it is.
    const int soft = AlphaAt("Rock", Vec2(2.64f, 1.79f));
    const int vein = AlphaAt("Rock", Vec2(-0.69f, 0.44f));
    ASSERT_GT(soft, 200) << "the soft point starts solid";
    ASSERT_GT(vein, 200) << "the vein point starts solid";
    Run(170);
    EXPECT_EQ(AlphaAt("Rock", Vec2(2.64f, 1.79f)), 0) << "four clicks took the soft stone away";
    // Together with the next check this sets a window for the worn vein: starting from an alpha of
    // 255, values from 128 to 254 pass. An untouched vein fails just as a destroyed one does.
    EXPECT_GE(AlphaAt("Rock", Vec2(-0.69f, 0.44f)), 128) << "four clicks left the hard vein solid";
    EXPECT_LT(AlphaAt("Rock", Vec2(-0.69f, 0.44f)), vein) << "the vein wore down a little";
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << Errors(log);
}

TEST_F(DemoScriptsTest, TheCarRamsThroughTheBarriersAndDrivesOn) {
    engine::Log::Capture log;
    ASSERT_TRUE(Start("DemoCar")) << "scene and script load";
    Run(20);
    const int before = SolidPixels("Barriers");
    const Vec3 start = Find("Car")->transform().position();
    ASSERT_GT(before, 100000) << "the barriers took their alpha from their sprite";
    Run(400);
    EXPECT_LT(SolidPixels("Barriers"), before * 95 / 100) << "the car's impacts blasted holes into the barriers";
    const Vec3 end = Find("Car")->transform().position();
    // This is the straight distance between the two positions, not the path driven, so a car that
    // bounced back to its start would fail.
    EXPECT_GT(glm::length(end - start), 8.0f) << "the car drove on through the holes";
    const Vec3 camera = Find("Main Camera")->transform().position();
    // The camera is compared with the car's position in the same frame, with 0.3 units of room on
    // each axis. The z values are left out of the comparison.
    EXPECT_NEAR(camera.x, end.x, 0.3f) << "the camera follows the car";
    EXPECT_NEAR(camera.y, end.y, 0.3f) << "the camera follows the car";
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << Errors(log);
}

TEST_F(DemoScriptsTest, TheSpaceshipShootsAwayTheCoreAndTheMothershipsFlamesGoOut) {
    engine::Log::Capture log;
    ASSERT_TRUE(Start("DemoSpaceship")) << "scene and script load";
    Run(50);
    // The pointer is kept across the 430 frames below, so the engine object has to outlive the
    // core: losing the core may stop the emitter but must not destroy its object.
    auto* leftFlame = Find("Left Engine")->getComponent<engine::ParticleEmitter>();
    ASSERT_TRUE(leftFlame->emitting) << "the mothership's engines burn while the core lives";
    ASSERT_NE(Find("Core"), nullptr) << "the core is there";
    const int hull = SolidPixels("Mothership");
    // This is the sum over all objects whose names start with Asteroid, so the later check asks
    // for more than 5 percent of the total to go, even if a single asteroid took all the hits.
    const int asteroids = SolidPixels("Asteroid");
    Run(430);
    EXPECT_EQ(Find("Core"), nullptr) << "the guns shot the core away";
    EXPECT_FALSE(leftFlame->emitting) << "the left engine went out with the core";
    EXPECT_FALSE(Find("Right Engine")->getComponent<engine::ParticleEmitter>()->emitting)
        << "the right engine went out with the core";
    EXPECT_LT(SolidPixels("Mothership"), hull) << "shots that missed the core cut the hull";
    EXPECT_LT(SolidPixels("Asteroid"), asteroids * 95 / 100) << "the asteroid in the line of fire was shot up";
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << Errors(log);
}

TEST_F(DemoScriptsTest, BouldersDropChipTheCliffAndTheSeaKeepsMoving) {
    engine::Log::Capture log;
    ASSERT_TRUE(Start("DemoWater")) << "scene and script load";
    Run(20);
    const int cliff = SolidPixels("Cliff");
    auto* water = Find("Sea")->getComponent<Quarn_Water>();
    ASSERT_NE(water->WaveMesh(), nullptr) << "the sea made its mesh";
    // 60 segments have 61 column edges, and 3 * 60 + 3 = 183 = 3 * 61.
    EXPECT_EQ(water->WaveMesh()->vertexCount(), 3 * 60 + 3) << "three vertices for each of the 61 columns";
    // Stored by value on purpose: a reference could show the mesh's current vertices, and the
    // later comparison would then set the surface against itself.
    const std::vector<Vec3> surface = water->WaveMesh()->vertices();
    Run(120);
    EXPECT_EQ(Starting("Boulder").size(), 4u) << "four clicks dropped four boulders";
    EXPECT_LT(SolidPixels("Cliff"), cliff) << "hard landings chipped the cliff";
    EXPECT_NE(water->WaveMesh()->vertices(), surface) << "the waves moved";
    // The test ends at frame 20 + 120 + 340 = 480. Where frames last 1/60 s, a boulder that lives
    // six seconds needs 360 of them, so the last drop has to come by about frame 120.
    Run(340);
    EXPECT_TRUE(Starting("Boulder").empty()) << "six seconds after its drop every boulder has faded away";
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << Errors(log);
}

TEST_F(DemoScriptsTest, ClustersOfExplosionsTearTheGroundAndTheCameraPans) {
    engine::Log::Capture log;
    ASSERT_TRUE(Start("DemoStress")) << "scene and script load";
    Run(30);
    const int ground = SolidPixels("Ground");
    const std::size_t crates = Starting("Crate").size();
    const float cameraX = Find("Main Camera")->transform().position().x;
    // A short step of 15 frames, because the exact count of 25 holds only while the first
    // cluster's objects are still in the scene and no second cluster has joined them.
    Run(15);
    EXPECT_EQ(Starting("Blast").size(), 25u) << "one click set off all 25 blasts of a cluster at once";
    Run(255);
    EXPECT_LT(SolidPixels("Ground"), ground * 90 / 100) << "three clusters tore big craters into the ground";
    EXPECT_GT(Starting("Crate").size(), crates) << "the crates were blown into pieces";
    EXPECT_GT(Find("Main Camera")->transform().position().x, cameraX + 1.0f) << "holding Right moved the camera";
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << Errors(log);
}

TEST_F(DemoScriptsTest, IronBallsShatterTheGlassIntoQuads) {
    engine::Log::Capture log;
    ASSERT_TRUE(Start("DemoFracture")) << "scene and script load";
    Run(30);
    ASSERT_EQ(Starting("Glass").size(), 5u) << "four panes and a slab";
    // The slab is taken to be the highest glass object. The start value lies far below any scene
    // position, so the first object found replaces it.
    float slabY = -1e9f;
    for (engine::SceneObject* g : Starting("Glass")) slabY = std::max(slabY, g->transform().position().y);
    const int glass = SolidPixels("Glass");
    Run(390);
    EXPECT_EQ(Starting("Iron Ball").size(), 3u) << "three clicks dropped three balls";
    EXPECT_GE(Starting("Glass").size(), 12u) << "hard hits broke the glass into many pieces";
    // The sum runs over all pieces, so splitting does not lower it; up to 30 percent may still be
    // lost before the check fails.
    EXPECT_GT(SolidPixels("Glass"), glass * 7 / 10) << "fracturing splits pixels among pieces, it does not erase them";
    bool fell = false;
    for (engine::SceneObject* g : Starting("Glass")) {
        auto* body = g->getComponent<engine::RigidBody>();
        // Both conditions must hold for the same piece: its mass lies below y = 0 and its
        // transform has dropped more than 1 unit below the slab's height. With the slab at 3, the
        // transform has to be under 2. One such piece is enough, and glass without a body is
        // skipped.
        fell = fell || (body && body->worldCenterOfMass().y < 0.0f && g->transform().position().y < slabY - 1.0f);
    }
    EXPECT_TRUE(fell) << "pieces of the slab fell";
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << Errors(log);
}

TEST_F(DemoScriptsTest, CutBoltsDropTheirPlanksAndAHalvedPlankKeepsTheHalfWithABolt) {
    engine::Log::Capture log;
    ASSERT_TRUE(Start("DemoFixtures")) << "scene and script load";
    Run(30);
    ASSERT_EQ(Starting("Plank").size(), 2u) << "two planks";
    // A Ref instead of a plain pointer, so that the check after the next 90 frames can tell
    // whether the plank still exists. The test relies on the first plank in the list being the one
    // whose bolts are clicked first.
    engine::Ref<engine::SceneObject> first(Starting("Plank")[0]);
    ASSERT_EQ(Starting("Bolt").size(), 3u) << "three bolts";
    ASSERT_NE(Find("Lantern"), nullptr) << "the lantern hangs from its hook";
    Run(90);  // both bolts of the first plank were clicked
    ASSERT_TRUE(first) << "the first plank is still there";
    EXPECT_EQ(first->getComponent<engine::RigidBody>()->bodyType(), engine::BodyType::Dynamic)
        << "with no bolt left the first plank is let go";
    Run(80);  // the hook was clicked
    EXPECT_LT(first->transform().position().y, -1.0f) << "the first plank fell";
    EXPECT_EQ(Find("Lantern"), nullptr) << "the lantern went with its hook";
    Run(160);  // the second plank was cut in two
    int hanging = 0, loose = 0;
    // With the first plank left out, the rest are pieces of the second one. A kinematic body
    // counts as hanging, any other body type as loose.
    for (engine::SceneObject* p : Starting("Plank")) {
        if (p == first.get()) continue;
        auto* body = p->getComponent<engine::RigidBody>();
        if (body->bodyType() == engine::BodyType::Kinematic) ++hanging; else ++loose;
    }
    EXPECT_EQ(hanging, 1) << "the half that kept the bolt still hangs";
    // At least one rather than exactly one, since the cut may leave more than one piece without a
    // bolt. The hanging count is exact because a single bolt is left: 3 - 2 = 1.
    EXPECT_GE(loose, 1) << "the half without a bolt came loose";
    EXPECT_EQ(Starting("Bolt").size(), 1u) << "one bolt is left";
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << Errors(log);
}
