// Terrain cut off by explosions becomes a body of its own that falls and comes to rest, while the
// main terrain, held by its anchors in the immune bedrock, stays put.
#include <cmath>
#include <cstdio>

#include "MapFixture.h"

using namespace maptest;
using engine::Vec2;

namespace {

// Cuts terrain loose with stamps and slices in a running scene, then checks that the severed parts
// become dynamic bodies that fall and settle while the original terrain stays kinematic. The tests
// share one course: create a map, locate a target by alpha samples or ray casts, cut it, run
// frames, and read the terrain list again to find the new pieces. Longer runs of fixed frames then
// let the pieces fall before their speed and centre of mass are checked.
class FallingIslandTest : public MapFixture {
protected:
    /// Narrow solid runs (sticks, bridges) of the terrain in the row at world height y: x centres.
    std::vector<float> ThinRuns(Quarn_DestructibleSprite* d, float y, float xMin, float xMax, float maxWidth) {
        // The row is sampled every 0.02 units, and a run is reported only at the first empty
        // sample after it. A run still solid at xMax is therefore left out, and one already solid
        // at xMin is measured from xMin.
        std::vector<float> centres;
        float start = 0.0f;
        bool inside = false;
        for (float x = xMin; x <= xMax; x += 0.02f) {
            const bool solid = d->GetAlpha(Vec2(x, y)) >= 128;
            if (solid && !inside) start = x;
            // Here `inside` still holds the previous sample's state, so this detects the end of a
            // run. One that starts at 1.00 and first reads empty at 1.30 has width 0.30 and centre
            // 1.15.
            if (!solid && inside && x - start < maxWidth) centres.push_back((start + x) * 0.5f);
            inside = solid;
        }
        return centres;
    }
};

TEST_F(FallingIslandTest, CuttingALollipopStickDropsTheCandyWhichComesToRest) {
    // Capturing starts before the map is created, so errors logged while loading count in the
    // final check too.
    engine::Log::Capture log;
    ASSERT_NE(CreateMap("Lollipop"), nullptr) << "the Lollipop template loads";
    std::vector<Quarn_DestructibleSprite*> terrain = Terrain();
    ASSERT_EQ(terrain.size(), 1u) << "one terrain object before any cut";
    Quarn_DestructibleSprite* ground = terrain[0];
    const int before = ground->SolidPixelCount();

    // The sticks are the only narrow solid runs a little above the ground.
    float stickX = 0.0f, stickY = 0.0f;
    // Zero in stickX means nothing found yet. The first row that sets it ends the loop, so the cut
    // is made at the lowest matching row.
    for (float y = -0.4f; y < 1.0f && stickX == 0.0f; y += 0.1f) {
        const std::vector<float> runs = ThinRuns(ground, y, -20.0f, 20.0f, 0.8f);
        // Runs come from left to right, so runs[0] is the leftmost stick.
        if (runs.size() >= 3) {
            stickX = runs[0];
            stickY = y;
        }
    }
    ASSERT_NE(stickX, 0.0f) << "found the lollipop sticks";

    const auto t0 = std::chrono::steady_clock::now();
    // The runs found are narrower than 0.8, so a stamp 1.0 wide centred on one reaches past both
    // its sides. Pixels left standing on either side would keep the candy joined to the ground.
    Quarn_Destructible::StampAll(Vec2(stickX, stickY), Vec2(1.0f, 1.0f), 0.0f, RoundStamp(), 1.0f, TerrainMask);
    const double stampMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const double firstFrames = RunTimed(3);

    std::vector<Quarn_DestructibleSprite*> pieces = Terrain();
    ASSERT_EQ(pieces.size(), 2u) << "the cut stick split the candy off into a piece of its own";
    // The original object remains the main terrain, so the other entry is the cut-off part,
    // whatever the order of the list.
    Quarn_DestructibleSprite* piece = pieces[0] == ground ? pieces[1] : pieces[0];
    auto* body = piece->getComponent<engine::RigidBody>();
    ASSERT_NE(body, nullptr) << "the piece has a body";
    EXPECT_EQ(piece->object().layer(), 8) << "the piece stays on the terrain layer";
    EXPECT_EQ(piece->object().tag(), "Map") << "the piece stays tagged Map";
    // Heights of the piece's centre of mass: its object's origin is the whole map's centre.
    const float startY = body->worldCenterOfMass().y;
    // 120 fixed frames are 2 seconds of simulation on any machine; the returned wall-clock time is
    // only printed.
    const double fallFrames = RunTimed(120);
    EXPECT_FALSE(body->isKinematic()) << "the cut-off candy is dynamic";
    EXPECT_LT(body->worldCenterOfMass().y, startY - 0.3f) << "the candy fell";
    EXPECT_GT(body->worldCenterOfMass().y, -3.0f)
        << "the candy landed on the ground instead of falling through it";
    const double restFrames = RunTimed(300);
    EXPECT_LT(glm::length(body->velocity()), 0.2f) << "the candy came to rest";
    EXPECT_GT(body->worldCenterOfMass().y, Field().yMin) << "the candy stays on the field";
    auto* groundBody = ground->getComponent<engine::RigidBody>();
    ASSERT_NE(groundBody, nullptr) << "the main terrain has a body";
    EXPECT_TRUE(groundBody->isKinematic()) << "the main terrain stays held";
    EXPECT_NEAR(ground->transform().position().y, 0.0f, 1e-4f) << "the main terrain did not move";
    // The sum covers the ground and its pieces, so pixels that merely moved into a piece do not
    // lower it; only erased ones do.
    EXPECT_LT(TerrainSolidPixels(), before) << "the cut removed pixels";
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << Problems(log);
    std::printf("[ world ] bodies %d fixtures %d contacts %d piece y %.2f -> %.2f pixels %d\n",
                engine::Physics::world().bodyCount(), engine::Physics::world().fixtureCount(),
                engine::Physics::world().box2d().GetContactCount(), startY, body->worldCenterOfMass().y,
                piece->SolidPixelCount());
    std::printf("[ timing ] stamp+split %.1f ms, first frames worst %.1f ms, falling worst %.1f ms, resting worst %.1f ms\n",
                stampMs, firstFrames, fallFrames, restFrames);
}

// Every map: a block cut out of the ground with a trench around it drops into the trench as a
// dynamic piece, still terrain for characters and projectiles, and settles there.
class CutOffBlockTest : public FallingIslandTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CutOffBlockTest, BlockCutOutOfTheGroundDropsIntoItsTrenchAndSettles) {
    engine::Log::Capture log;
    ASSERT_NE(CreateMap(GetParam()), nullptr) << "template loads";
    const FieldBox f = Field();
    Quarn_DestructibleSprite* ground = Terrain()[0];
    // A column of solid ground at least 3 units deep under its surface (no overhang, no cave).
    float x = 0.0f, surface = 0.0f;
    bool found = false;
    // The first column that is deep enough wins, so a gap or cave under one x only moves the cut
    // to the next candidate.
    for (float cx : {-9.0f, 9.0f, -4.0f, 4.0f, -14.0f, 14.0f}) {
        const engine::RayHit hit = engine::Physics::castRay(Vec2(cx, f.yMax), Vec2(0.0f, -1.0f), 30.0f, TerrainMask);
        if (!hit) continue;
        bool deep = true;
        // The offsets of 1.2 lie just outside the trench's outer edge at 1.15, and the depth goes
        // past its floor at about 2.35, so solid ground remains around and beneath the cut. The
        // top 0.7 is not sampled, which lets sloping ground pass.
        for (float d = 0.7f; d < 3.0f && deep; d += 0.1f)
            for (float dx : {-1.2f, 0.0f, 1.2f}) deep &= ground->GetAlpha(Vec2(cx + dx, hit.point.y - d)) >= 128;
        if (deep) {
            x = cx;
            surface = hit.point.y;
            found = true;
            break;
        }
    }
    ASSERT_TRUE(found) << "a solid column to cut a block from";
    engine::Texture* slice = engine::AssetStore::load<engine::Texture>("sprites/demos/stamp_slice.svg").get();
    ASSERT_NE(slice, nullptr) << "slice stamp";
    // The side cuts start above the hit point so that they also pass through ground that rises
    // beside it.
    const float top = surface + 1.0f, bottom = surface - 2.2f;
    const int before = TerrainSolidPixels();
    Quarn_Destructible::SliceAll(Vec2(x - 1.0f, top), Vec2(x - 1.0f, bottom), 0.3f, slice, 6.0f, TerrainMask);
    Quarn_Destructible::SliceAll(Vec2(x + 1.0f, top), Vec2(x + 1.0f, bottom), 0.3f, slice, 6.0f, TerrainMask);
    // The floor cut reaches 1.15 to each side, which is 1.0 plus half the 0.3 thickness, so it
    // meets the outer edges of the side cuts and no neck of ground holds the block at the corners.
    Quarn_Destructible::SliceAll(Vec2(x - 1.15f, bottom), Vec2(x + 1.15f, bottom), 0.3f, slice, 6.0f, TerrainMask);
    Run(3);
    std::vector<Quarn_DestructibleSprite*> pieces = Terrain();
    ASSERT_GE(pieces.size(), 2u) << "the trench cut a block off the ground";
    Quarn_DestructibleSprite* block = nullptr;
    // The cuts may free other fragments too, so the block is picked by its centre of mass, within
    // 1 unit of the column.
    for (Quarn_DestructibleSprite* p : pieces)
        if (p != ground && std::fabs(p->getComponent<engine::RigidBody>()->worldCenterOfMass().x - x) < 1.0f) block = p;
    ASSERT_NE(block, nullptr) << "a piece where the block was";
    auto* body = block->getComponent<engine::RigidBody>();
    const float startY = body->worldCenterOfMass().y;
    Run(240);
    EXPECT_FALSE(body->isKinematic()) << "the block is loose";
    // The floor cut leaves a gap of about 0.3, so a drop between 0.05 and 0.6 means the block
    // moved but was caught by the trench floor.
    EXPECT_LT(body->worldCenterOfMass().y, startY - 0.05f) << "the block dropped into the trench";
    EXPECT_GT(body->worldCenterOfMass().y, startY - 0.6f) << "the block rests on the trench floor";
    EXPECT_LT(glm::length(body->velocity()), 0.1f) << "the block came to rest";
    const engine::RayHit onBlock = engine::Physics::castRay(Vec2(x, f.yMax), Vec2(0.0f, -1.0f), 30.0f, TerrainMask);
    ASSERT_TRUE(onBlock) << "a ray down the terrain mask meets something";
    // The colliders sit on child objects, so the parent of the object that was hit is compared
    // with the block.
    EXPECT_EQ(onBlock.collider->object().parent(), &block->object())
        << "the first thing a terrain ray meets over the block is the block's own collider";
    EXPECT_TRUE(ground->getComponent<engine::RigidBody>()->isKinematic()) << "the main terrain stays held";
    EXPECT_LT(TerrainSolidPixels(), before) << "the trench removed pixels";
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << Problems(log);
}

INSTANTIATE_TEST_SUITE_P(EveryMap, CutOffBlockTest,
                         ::testing::Values("Cream", "Cookie", "Cake", "Lollipop", "Donut", "Icecream"),
                         [](const auto& info) { return std::string(info.param); });

// Many blasts through the big donut: the ring breaks into many loose pieces that tumble onto
// the ground and settle; small crumbs are dropped instead of becoming bodies. Prints the worst
// frame times (measurement only; the speed targets live in the benchmarks).
TEST_F(FallingIslandTest, BlastsBreakTheDonutRingIntoPiecesThatSettle) {
    engine::Log::Capture log;
    ASSERT_NE(CreateMap("Donut"), nullptr) << "template loads";
    // Seeding after loading makes later random draws independent of how many the map's creation
    // used.
    engine::Random::seed(3);
    const Vec2 centre = [&] {
        // The ring's crest is the highest ground near the middle.
        float bestY = -1e9f, bestX = 0.0f;
        for (float x = -4.0f; x <= 4.0f; x += 0.1f) {
            const engine::RayHit h = engine::Physics::castRay(Vec2(x, 10.0f), Vec2(0.0f, -1.0f), 30.0f, TerrainMask);
            if (h && h.point.y > bestY) {
                bestY = h.point.y;
                bestX = x;
            }
        }
        return Vec2(bestX, bestY - 6.4f);
    }();
    double worstBlast = 0.0;
    const auto t0 = std::chrono::steady_clock::now();
    // Cut the ring's upper half at four places, one blast per frame like a salvo.
    for (int i = 0; i < 4; ++i) {
        // The angles are 15, 65, 115 and 165 degrees. For the first, the offset from the centre is
        // about (4.39, 1.18).
        const float a = (15.0f + 50.0f * i) * 3.14159265f / 180.0f;
        const Vec2 at = centre + Vec2(std::cos(a), std::sin(a)) * 4.55f;
        const auto b0 = std::chrono::steady_clock::now();
        // A stamp 4.4 wide at radius 4.55 covers radii from 2.35 to 6.75, which goes beyond the
        // crest at 6.4 and so cuts through the ring's outer edge.
        Quarn_Destructible::StampAll(at, Vec2(4.4f, 4.4f), 0.0f, RoundStamp(), 4.0f, TerrainMask);
        // This times the stamp call alone, while blastsMs also includes the frame run after each
        // blast.
        worstBlast = std::max(worstBlast, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - b0).count());
        Run(1);
    }
    const double blastsMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // The count includes the main terrain, so four objects mean three cut-off pieces, in line with
    // the check on `loose` below.
    const std::size_t pieces = Terrain().size();
    EXPECT_GE(pieces, 4u) << "the ring fell apart into pieces";
    EXPECT_LE(pieces, 12u) << "crumbs below the size limit are dropped";
    const double falling = RunTimed(180);
    const double settling = RunTimed(300);
    int loose = 0, moving = 0;
    for (Quarn_DestructibleSprite* p : Terrain()) {
        auto* body = p->getComponent<engine::RigidBody>();
        // The main terrain is kinematic and is skipped here, so `loose` counts only the freed
        // pieces.
        if (!body || body->isKinematic()) continue;
        ++loose;
        moving += glm::length(body->velocity()) > 0.3f;
        EXPECT_GT(body->worldCenterOfMass().y, Field().yMin) << "every piece stays on the field";
    }
    EXPECT_GE(loose, 3) << "the ring's pieces are loose";
    EXPECT_EQ(moving, 0) << "after eight seconds every piece has settled";
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << Problems(log);
    std::printf("[ timing ] Donut: 4 blasts %.1f ms (worst blast %.1f ms), %zu pieces, falling worst frame %.1f ms, "
                "settled worst frame %.1f ms, %d fixtures, %d contacts\n",
                blastsMs, worstBlast, pieces, falling, settling, engine::Physics::world().fixtureCount(),
                engine::Physics::world().box2d().GetContactCount());
}

}  // namespace
