// needs: none
// Sprite collider cost on a 2048 x 1024 terrain in 64-pixel blocks (polygon form):
//   FullBuild            every block traced and written, without and with the physics fixtures
//   IncrementalVsFull    rebuilding the blocks around one 128 x 128 stamp (the crater put in and
//                        taken out again by turns) against a full build that writes every
//                        outline anew, interleaved; counter "ratio" (target below 0.02)
//   FixtureWriterVsBox2D writing the outlines into emptied collider components and one step,
//                        against creating bare Box2D chain loops and one step, interleaved;
//                        counter "ratio" (target at most 1.2)
// Quote the ratios: the machines are shared and noisy.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "bench/BenchMaps.h"
#include "bench/BenchScenes.h"
#include "engine/core/Scene.h"
#include "engine/physics/Outline.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "toolkit/colliders/Quarn_ColliderBuilder.h"
#include "toolkit/colliders/Quarn_PolygonSpriteCollider.h"
#include "toolkit/core/Quarn_DestructibleSprite.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 2048;
constexpr int kHeight = 1024;
constexpr int kCellSize = 64;
constexpr float kPixelsPerUnit = 100.0f;
constexpr float kStep = 0.02f;

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

const std::vector<std::uint8_t>& TerrainAlpha() {
    static const std::vector<std::uint8_t> alpha = benchmaps::MakeTerrain(kWidth, kHeight).data;
    return alpha;
}

// Records the pixel rectangle of the last stamp.
class StampRecorder : public engine::Component {
public:
    Quarn_Rect Last;
    static void describe(engine::TypeBuilder<StampRecorder>& t) {
        t.receiver("OnAlphaTexModified", &StampRecorder::OnAlphaTexModified);
    }
    void OnAlphaTexModified(const Quarn_Rect& rect) { Last = rect; }
};

struct TerrainScene {
    engine::SceneObject* object = nullptr;
    Quarn_DestructibleSprite* sprite = nullptr;
    Quarn_PolygonSpriteCollider* colliders = nullptr;
};

// The terrain as the game builds it: a sprite, its destructible and a polygon sprite collider.
TerrainScene MakeTerrainScene() {
    benchscenes::RegisterColliderTypes();
    benchscenes::ResetColliderWorld();
    TerrainScene t;
    t.object = engine::Scene::active().createObject("Terrain");
    engine::Texture* texture = engine::Texture::create(kWidth, kHeight);
    auto* renderer = t.object->addComponent<engine::SpriteRenderer>();
    renderer->sprite = engine::Sprite::create(texture, engine::RectF{0, 0, float(kWidth), float(kHeight)},
                                              {0.0f, 0.0f}, kPixelsPerUnit);
    t.sprite = t.object->addComponent<Quarn_DestructibleSprite>();
    t.sprite->ReplaceAlphaWith(TerrainAlpha(), kWidth, kHeight);
    t.colliders = t.object->addComponent<Quarn_PolygonSpriteCollider>();
    t.colliders->CellSize = kCellSize;
    return t;
}

long CountPaths(const Quarn_PolygonSpriteCollider& c) {
    long paths = 0;
    for (const auto& cell : c.Cells())
        if (cell.Collider) paths += cell.Collider->pathCount();
    return paths;
}

// ---- full build ---------------------------------------------------------------------------

void FullBuild(benchmark::State& state, bool fixtures) {
    TerrainScene t = MakeTerrainScene();
    t.colliders->RebuildAllColliders();
    engine::Physics::step(kStep);
    for (auto _ : state) {
        // Every outline is written anew: the colliders are emptied first, untimed (an outline
        // written again unchanged would keep its fixtures).
        state.PauseTiming();
        for (const auto& cell : t.colliders->Cells())
            if (cell.Collider) cell.Collider->setPathCount(0);
        if (fixtures) engine::Physics::step(kStep);
        state.ResumeTiming();
        t.colliders->RebuildAllColliders();
        // The step builds the fixtures of every rewritten collider (and empties the broad phase's
        // move buffer, which would otherwise grow from one iteration to the next).
        if (fixtures) engine::Physics::step(kStep);
    }
    state.counters["paths"] = double(CountPaths(*t.colliders));
    state.counters["fixtures"] = double(engine::Physics::world().fixtureCount());
    benchscenes::ResetColliderWorld();
}

BENCHMARK_CAPTURE(FullBuild, no_fixtures, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FullBuild, with_fixtures, true)->Unit(benchmark::kMillisecond);

// ---- incremental rebuild after one stamp ----------------------------------------------------

void IncrementalVsFull(benchmark::State& state, bool fixtures) {
    engine::TypeRegistry::instance().add<StampRecorder>("StampRecorder");
    TerrainScene t = MakeTerrainScene();
    auto* recorder = t.object->addComponent<StampRecorder>();
    engine::Texture* stampTex = engine::Texture::create(128, 128, engine::TextureFormat::Alpha8);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            stampTex->setPixel(x, y, engine::Color{1, 1, 1, std::hypot(x - 63.5f, y - 63.5f) < 64 ? 1.0f : 0.0f});
    // A crater on the surface a third of the way along, 128 alpha pixels across.
    const float x = kWidth / 3.0f;
    const float y = benchmaps::Ground(x, kHeight * 0.55f, kHeight * 0.25f);
    t.sprite->Stamp(engine::Vec2(x, y) / kPixelsPerUnit, engine::Vec2(128.0f / kPixelsPerUnit), 0.0f, stampTex, 1.0f);
    const Quarn_Rect rect = recorder->Last;
    engine::Physics::step(kStep);
    // What a step costs when nothing changed: the part of the incremental time that no rebuild saves.
    const auto idleFrom = Clock::now();
    for (int i = 0; i < 20; ++i) engine::Physics::step(kStep);
    const double idleStep = Seconds(idleFrom, Clock::now()) / 20;

    // Both states of the crater's rectangle: the incremental rebuild flips between them, so every
    // round rebuilds after a real change (blocks whose outline stays the same keep their fixtures).
    const std::vector<std::uint8_t> before = TerrainAlpha();
    const std::vector<std::uint8_t> after = t.sprite->AlphaData();
    auto setCrater = [&](bool stamped) {
        const std::vector<std::uint8_t>& from = stamped ? after : before;
        std::vector<std::uint8_t>& alpha = t.sprite->AlphaData();
        for (int y = std::max(rect.YMin, 0); y <= std::min(rect.YMax, kHeight - 1); ++y)
            for (int x = std::max(rect.XMin, 0); x <= std::min(rect.XMax, kWidth - 1); ++x)
                alpha[std::size_t(x) + std::size_t(y) * kWidth] = from[std::size_t(x) + std::size_t(y) * kWidth];
    };
    bool stamped = true;

    double full = 0, incremental = 0;
    for (auto _ : state) {
        // The full build writes every outline anew: the colliders are emptied first, untimed.
        for (const auto& cell : t.colliders->Cells())
            if (cell.Collider) cell.Collider->setPathCount(0);
        if (fixtures) engine::Physics::step(kStep);
        const auto t0 = Clock::now();
        t.colliders->RebuildAllColliders();
        if (fixtures) engine::Physics::step(kStep);
        const auto t1 = Clock::now();
        stamped = !stamped;
        setCrater(stamped);
        const auto t2 = Clock::now();
        t.colliders->RebuildColliders(rect.XMin, rect.XMax, rect.YMin, rect.YMax);
        if (fixtures) engine::Physics::step(kStep);
        const auto t3 = Clock::now();
        full += Seconds(t0, t1);
        incremental += Seconds(t2, t3);
        state.SetIterationTime(Seconds(t0, t1) + Seconds(t2, t3));
    }
    setCrater(true);
    t.colliders->RebuildColliders(rect.XMin, rect.XMax, rect.YMin, rect.YMax);
    const int blocksX = (rect.XMax + 1) / kCellSize - std::max(rect.XMin - 1, 0) / kCellSize + 1;
    const int blocksY = (rect.YMax + 1) / kCellSize - std::max(rect.YMin - 1, 0) / kCellSize + 1;
    state.counters["blocks_rebuilt"] = double(blocksX * blocksY);
    // Share of all outline points that lie in the rebuilt blocks: what the fixtures cost scales with.
    long pointsAll = 0, pointsRebuilt = 0;
    const int firstColumn = std::max(rect.XMin - 1, 0) / kCellSize, firstRow = std::max(rect.YMin - 1, 0) / kCellSize;
    for (int k = 0; k < int(t.colliders->Cells().size()); ++k) {
        const engine::PolygonCollider* c = t.colliders->Cells()[std::size_t(k)].Collider.get();
        const long n = c != nullptr ? c->totalPointCount() : 0;
        const int column = k % t.colliders->CellsX(), row = k / t.colliders->CellsX();
        pointsAll += n;
        if (column >= firstColumn && column < firstColumn + blocksX && row >= firstRow && row < firstRow + blocksY)
            pointsRebuilt += n;
    }
    state.counters["points_share"] = double(pointsRebuilt) / double(std::max(pointsAll, 1L));
    state.counters["full_ms"] = 1e3 * full / double(state.iterations());
    state.counters["incremental_ms"] = 1e3 * incremental / double(state.iterations());
    state.counters["ratio"] = incremental / full;
    if (fixtures) state.counters["idle_step_ms"] = 1e3 * idleStep;
    benchscenes::ResetColliderWorld();
}

BENCHMARK_CAPTURE(IncrementalVsFull, no_fixtures, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(IncrementalVsFull, with_fixtures, true)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- fixture writer against bare Box2D ------------------------------------------------------

// The terrain's outlines, traced once: per block, closed paths in alpha pixels. Paths that
// Box2D could not take as chain loops (points closer than its linear slop once in world units,
// too little area) are cleaned first, so that both sides get the same valid loops.
struct TracedTerrain {
    std::vector<std::vector<std::vector<engine::Vec2>>> blocks;  // alpha pixels
    long loops = 0;
    long points = 0;
};

const TracedTerrain& Traced() {
    static const TracedTerrain traced = [] {
        TracedTerrain out;
        const auto& alpha = TerrainAlpha();
        const float toWorld = 1.0f / kPixelsPerUnit;
        for (int by = 0; by < kHeight; by += kCellSize) {
            for (int bx = 0; bx < kWidth; bx += kCellSize) {
                Quarn_ColliderBuilder::Calculate(alpha, kWidth, kHeight, bx, std::min(bx + kCellSize, kWidth), by,
                                                 std::min(by + kCellSize, kHeight), false, false);
                const int count = Quarn_ColliderBuilder::TraceOutlines(Quarn_ColliderBuilder::OutlineForm::Polygon, 0.9f);
                auto& block = out.blocks.emplace_back();
                for (int i = 0; i < count; ++i) {
                    const auto outline = Quarn_ColliderBuilder::GetOutline(i);
                    std::vector<engine::Vec2> world;
                    for (engine::Vec2 p : outline.Points) world.push_back(p * toWorld);
                    if (!engine::Outline::cleanLoop(world)) continue;
                    std::vector<engine::Vec2>& path = block.emplace_back();
                    for (engine::Vec2 p : world) path.push_back(p / toWorld);
                    ++out.loops;
                    out.points += long(path.size());
                }
            }
        }
        Quarn_ColliderBuilder::Reset();
        return out;
    }();
    return traced;
}

void FixtureWriterVsBox2D(benchmark::State& state) {
    benchscenes::RegisterColliderTypes();
    benchscenes::ResetColliderWorld();
    const TracedTerrain& traced = Traced();
    const float toWorld = 1.0f / kPixelsPerUnit;

    // Ours: one polygon collider per block on a child scaled to alpha pixels, as the component keeps them.
    engine::SceneObject* terrain = engine::Scene::active().createObject("Terrain");
    engine::SceneObject* child = engine::Scene::active().createObject("Colliders", terrain);
    child->transform().setLocalScale({toWorld, toWorld, 1.0f});
    std::vector<engine::PolygonCollider*> colliders;
    for (const auto& block : traced.blocks)
        colliders.push_back(block.empty() ? nullptr : child->addComponent<engine::PolygonCollider>());
    // Emptied first, untimed, so that every round creates every fixture anew as the bare side does
    // (the same outline written again would keep its fixtures).
    auto clearOurs = [&] {
        for (engine::PolygonCollider* c : colliders)
            if (c != nullptr) c->setPathCount(0);
        engine::Physics::step(kStep);
    };
    auto writeOurs = [&] {
        for (std::size_t b = 0; b < traced.blocks.size(); ++b) {
            engine::PolygonCollider* c = colliders[b];
            if (c == nullptr) continue;
            const auto& paths = traced.blocks[b];
            c->setPathCount(int(paths.size()));
            // A new array per path, as the builder hands them over.
            for (std::size_t i = 0; i < paths.size(); ++i) c->setPath(int(i), std::vector<engine::Vec2>(paths[i]));
        }
        engine::Physics::step(kStep);
    };

    // Bare Box2D: the same loops in world units on one static body, replaced each round.
    std::vector<std::vector<b2Vec2>> worldLoops;
    for (const auto& block : traced.blocks)
        for (const auto& path : block) {
            auto& loop = worldLoops.emplace_back();
            for (engine::Vec2 p : path) loop.emplace_back(p.x * toWorld, p.y * toWorld);
        }
    b2World bare(b2Vec2(0.0f, -9.81f));
    b2Body* body = nullptr;
    auto clearBare = [&] {
        if (body != nullptr) bare.DestroyBody(body);
        body = nullptr;
    };
    auto writeBare = [&] {
        b2BodyDef def;
        body = bare.CreateBody(&def);
        for (const auto& loop : worldLoops) {
            b2ChainShape chain;
            chain.CreateLoop(loop.data(), int(loop.size()));
            body->CreateFixture(&chain, 0.0f);
        }
        bare.Step(kStep, 8, 3);
    };

    writeOurs();
    writeBare();
    double ours = 0, box2d = 0;
    for (auto _ : state) {
        clearOurs();
        const auto t0 = Clock::now();
        writeOurs();
        const auto t1 = Clock::now();
        clearBare();
        const auto t2 = Clock::now();
        writeBare();
        const auto t3 = Clock::now();
        ours += Seconds(t0, t1);
        box2d += Seconds(t2, t3);
        state.SetIterationTime(Seconds(t0, t1) + Seconds(t2, t3));
    }
    state.counters["loops"] = double(traced.loops);
    state.counters["points"] = double(traced.points);
    state.counters["ours_fixtures"] = double(engine::Physics::world().fixtureCount());
    long bareFixtures = 0;
    for (const b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) ++bareFixtures;
    state.counters["box2d_fixtures"] = double(bareFixtures);
    state.counters["ours_ms"] = 1e3 * ours / double(state.iterations());
    state.counters["box2d_ms"] = 1e3 * box2d / double(state.iterations());
    state.counters["ratio"] = ours / box2d;
    benchscenes::ResetColliderWorld();
}

BENCHMARK(FixtureWriterVsBox2D)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- peers ----------------------------------------------------------------------------------
// Contour tracing and marching squares of other libraries are measured in programs of their own
// (peers_collider_opencv.cpp, peers_collider_chipmunk.cpp, each with a "// needs:" first line), so
// that this program keeps building without them. They use the same terrain and blocks.

}  // namespace

BENCHMARK_MAIN();
