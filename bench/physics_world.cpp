// needs: none
// The physics world over a 2048 x 1024-pixel terrain at 1/100 unit per pixel (512 block colliders
// of 64 x 64 pixels on one "Colliders" child, outlines traced as the sprite collider traces them):
// one ray cast against it, one step with 50 dynamic pieces resting on it, and steps after many
// block rebuilds. Rebuilds are batched: edits only mark a collider and the world rebuilds each
// marked collider once before the next step, removing every old fixture before making any new
// one. The eager cases rebuild after every edit instead, to show what batching saves; the later-
// step cases show that many rebuilds leave the steps after them as fast as before.
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchMaps.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/RigidBody.h"
#include "toolkit/colliders/Quarn_ColliderBuilder.h"

namespace {

using engine::Vec2;
using Paths = std::vector<std::vector<Vec2>>;
constexpr int kBlock = benchmaps::BlockSize;
constexpr float kUnitsPerPixel = 0.01f;
constexpr int kWidth = 2048, kHeight = 1024;

Paths traceBlock(const benchmaps::Alpha& a, int x0, int y0, int size) {
    Quarn_ColliderBuilder::Calculate(a.data, a.width, a.height, x0, std::min(x0 + size, a.width), y0,
                                     std::min(y0 + size, a.height), false, false);
    const int n = Quarn_ColliderBuilder::TraceOutlines(Quarn_ColliderBuilder::OutlineForm::Polygon, 0.9f);
    Paths out;
    for (int i = 0; i < n; ++i) {
        const auto pts = Quarn_ColliderBuilder::GetOutline(i).Points;
        out.emplace_back(pts.begin(), pts.end());
    }
    return out;
}

void setPaths(engine::PolygonCollider& c, const Paths& paths) {
    c.setPathCount(static_cast<int>(paths.size()));
    for (size_t i = 0; i < paths.size(); ++i) c.setPath(static_cast<int>(i), paths[i]);
}

const std::vector<Paths>& terrainBlocks() {
    static const std::vector<Paths> blocks = [] {
        const benchmaps::Alpha terrain = benchmaps::MakeTerrain(kWidth, kHeight);
        std::vector<Paths> b;
        for (int y = 0; y < kHeight; y += kBlock)
            for (int x = 0; x < kWidth; x += kBlock) b.push_back(traceBlock(terrain, x, y, kBlock));
        return b;
    }();
    return blocks;
}

/// The block outlines a quarter pixel to the right. Edits alternate between these and the
/// originals, so that every write changes the outline (the colliders skip an unchanged one).
const std::vector<Paths>& shiftedBlocks() {
    static const std::vector<Paths> blocks = [] {
        std::vector<Paths> b = terrainBlocks();
        for (Paths& paths : b)
            for (auto& path : paths)
                for (Vec2& p : path) p.x += 0.25f;
        return b;
    }();
    return blocks;
}

/// Writes block b's outline, the other variant from the one it holds now.
void editBlock(std::vector<engine::PolygonCollider*>& colliders, std::vector<char>& shifted, size_t b) {
    shifted[b] = !shifted[b];
    setPaths(*colliders[b], shifted[b] ? shiftedBlocks()[b] : terrainBlocks()[b]);
}

/// A rock of about 40 pixels across with a ragged rim: one outline of a few dozen points.
const Paths& rockOutline() {
    static const Paths rock = [] {
        constexpr int kSize = 48;
        benchmaps::Alpha a{kSize, kSize, std::vector<std::uint8_t>(kSize * kSize)};
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float dx = x - 24.0f, dy = y - 24.0f;
                const float r = 18.0f + 3.0f * std::sin(std::atan2(dy, dx) * 5.0f);
                a.data[std::size_t(x + y * kSize)] = benchmaps::Coverage(r - std::sqrt(dx * dx + dy * dy));
            }
        return traceBlock(a, 0, 0, kSize);
    }();
    return rock;
}

struct TerrainWorld {
    std::vector<engine::PolygonCollider*> blocks;
    std::vector<engine::RigidBody*> pieces;
};

/// A fresh scene with the terrain and, when asked, `pieces` rocks dropped onto it and left to settle.
TerrainWorld makeWorld(int pieces) {
    engine::registerPhysicsTypes();
    engine::Scene::resetAll();
    engine::Physics::reset();
    TerrainWorld w;
    engine::Scene& s = engine::Scene::active();
    engine::SceneObject* child = s.createObject("Colliders", s.createObject("Terrain"));
    child->transform().setLocalScale({kUnitsPerPixel, kUnitsPerPixel, 1});
    for (const Paths& p : terrainBlocks()) {
        w.blocks.push_back(child->addComponent<engine::PolygonCollider>());
        setPaths(*w.blocks.back(), p);
    }
    for (int i = 0; i < pieces; ++i) {
        engine::SceneObject* rock = s.createObject("Rock" + std::to_string(i));
        rock->transform().setLocalPosition({1.0f + 18.0f * i / pieces, 11.0f + 0.6f * (i % 3), 0});
        w.pieces.push_back(rock->addComponent<engine::RigidBody>());
        engine::SceneObject* shape = s.createObject("Colliders", rock);
        shape->transform().setLocalScale({kUnitsPerPixel, kUnitsPerPixel, 1});
        shape->transform().setLocalPosition({-0.24f, -0.24f, 0});
        setPaths(*shape->addComponent<engine::PolygonCollider>(), rockOutline());
    }
    for (int i = 0; i < (pieces > 0 ? 400 : 1); ++i) engine::Physics::step();
    return w;
}

void finish() {
    engine::Scene::resetAll();
    engine::Physics::reset();
}

// ---------------------------------------------------------------- ray casts

enum class Rays { Down, Across, Inside, Sky };

void CastRay(benchmark::State& state, Rays kind) {
    makeWorld(0);
    struct Ray {
        Vec2 origin, direction;
        float length;
    };
    std::vector<Ray> rays;
    std::uint32_t seed = 99;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    const float w = kWidth * kUnitsPerPixel, h = kHeight * kUnitsPerPixel;
    for (int i = 0; i < 256; ++i) {
        switch (kind) {
            case Rays::Down: rays.push_back({{next() * w, h + 1}, {0, -1}, 20}); break;
            case Rays::Across: rays.push_back({{0, h * (0.3f + 0.5f * next())}, {1, -0.3f * next()}, 30}); break;
            case Rays::Inside: rays.push_back({{next() * w, 0.2f + 0.3f * next()}, {next() - 0.5f, 1}, 20}); break;
            case Rays::Sky: rays.push_back({{0, h + 0.5f + next()}, {1, 0}, 30}); break;
        }
    }
    size_t i = 0;
    int hits = 0, casts = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ & 255];
        const engine::RayHit hit = engine::Physics::castRay(r.origin, r.direction, r.length);
        hits += hit ? 1 : 0;
        ++casts;
        benchmark::DoNotOptimize(hit.distance);
    }
    state.counters["hit_ratio"] = casts ? double(hits) / casts : 0.0;
    state.counters["fixtures"] = engine::Physics::world().fixtureCount();
    finish();
}

BENCHMARK_CAPTURE(CastRay, down_onto_surface, Rays::Down);
BENCHMARK_CAPTURE(CastRay, across_hills, Rays::Across);
BENCHMARK_CAPTURE(CastRay, from_inside, Rays::Inside);
BENCHMARK_CAPTURE(CastRay, through_sky, Rays::Sky);

// ---------------------------------------------------------------- steps

void Step(benchmark::State& state) {
    TerrainWorld w = makeWorld(static_cast<int>(state.range(0)));
    for (auto _ : state) engine::Physics::step();
    int awake = 0;
    for (engine::RigidBody* rb : w.pieces) awake += rb->isAwake() ? 1 : 0;
    state.counters["fixtures"] = engine::Physics::world().fixtureCount();
    state.counters["contacts"] = engine::Physics::world().box2d().GetContactCount();
    state.counters["awake"] = awake;
    finish();
}

BENCHMARK(Step)->Arg(0)->Arg(50)->ArgName("pieces")->Unit(benchmark::kMicrosecond);

// Rocks kept awake and tumbling across the terrain: the step's cost when nothing sleeps.
void StepMoving(benchmark::State& state) {
    TerrainWorld w = makeWorld(50);
    int tick = 0;
    for (auto _ : state) {
        if (tick++ % 25 == 0) {
            state.PauseTiming();
            for (engine::RigidBody* rb : w.pieces) rb->addImpulse({0.3f, 0.6f});
            state.ResumeTiming();
        }
        engine::Physics::step();
    }
    state.counters["contacts"] = engine::Physics::world().box2d().GetContactCount();
    finish();
}

BENCHMARK(StepMoving)->Unit(benchmark::kMicrosecond);

// Rebuilt fixtures wake the rocks resting on them; every case wakes all rocks, so that the cases
// differ only in the rebuilds.
void wakeAll(TerrainWorld& w) {
    for (engine::RigidBody* rb : w.pieces) rb->wakeUp();
}

// The step that follows `range(0)` block edits: it rebuilds them (sync) and then simulates.
void StepAfterEdits(benchmark::State& state) {
    TerrainWorld w = makeWorld(50);
    const int edits = static_cast<int>(state.range(0));
    const auto& blocks = terrainBlocks();
    std::vector<char> shifted(blocks.size(), 0);
    int start = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < edits; ++i) editBlock(w.blocks, shifted, static_cast<size_t>((start + i * 37) % static_cast<int>(blocks.size())));
        start += 11;
        wakeAll(w);
        state.ResumeTiming();
        engine::Physics::step();
    }
    finish();
}

BENCHMARK(StepAfterEdits)->Arg(0)->Arg(16)->Arg(128)->Arg(512)->ArgName("blocks")->Unit(benchmark::kMicrosecond);

// A step one tick after `range(0)` blocks were rebuilt. `buried`: only blocks of the bottom rows,
// far below the rocks, which stay asleep: any cost the rebuilds left in Box2D's broad phase would
// show against the case without rebuilds. Otherwise the rebuilt blocks include those the rocks lie
// on, which restarts their contacts (without the solver's warm start) and wakes them; every case
// then wakes all rocks, but tumbling rocks make the timings noisy.
void LaterStepAfterEdits(benchmark::State& state, bool buried) {
    TerrainWorld w = makeWorld(50);
    const int edits = static_cast<int>(state.range(0));
    const auto& blocks = terrainBlocks();
    const int pool = buried ? 4 * (kWidth / kBlock) : static_cast<int>(blocks.size());  // bottom 4 rows
    std::vector<char> shifted(blocks.size(), 0);
    int start = 0;
    for (auto _ : state) {
        // Distinct blocks per round (37 is prime to the pool), each written changed.
        for (int i = 0; i < edits; ++i) editBlock(w.blocks, shifted, static_cast<size_t>((start + i * 37) % pool));
        start += 11;
        if (!buried) wakeAll(w);
        engine::Physics::step();
        const auto t0 = std::chrono::steady_clock::now();
        engine::Physics::step();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    int awake = 0;
    for (engine::RigidBody* rb : w.pieces) awake += rb->isAwake() ? 1 : 0;
    state.counters["awake"] = awake;
    finish();
}

BENCHMARK_CAPTURE(LaterStepAfterEdits, anywhere, false)
    ->Arg(0)
    ->Arg(128)
    ->Arg(512)
    ->ArgName("blocks")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LaterStepAfterEdits, buried, true)
    ->Arg(0)
    ->Arg(32)
    ->Arg(128)
    ->ArgName("blocks")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// 64 edits between two steps, rebuilt once each before the step (batched) or right after each
// edit (eager): either 64 different blocks, or the 64 paths of one block written one at a time.
void EditsThenStep(benchmark::State& state, bool sameBlock, bool eager) {
    TerrainWorld w = makeWorld(50);
    const auto& blocks = terrainBlocks();
    // The surface block with the most paths, for path-by-path writes.
    size_t richest = 0;
    for (size_t b = 0; b < blocks.size(); ++b)
        if (blocks[b].size() > blocks[richest].size()) richest = b;
    std::vector<char> shifted(blocks.size(), 0);
    std::vector<char> pathShifted(blocks[richest].size(), 0);
    int start = 0;
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i) {
            if (sameBlock) {
                // Path by path, each written as the other variant from the one it holds.
                const size_t k = static_cast<size_t>(i) % blocks[richest].size();
                pathShifted[k] = !pathShifted[k];
                const Paths& p = pathShifted[k] ? shiftedBlocks()[richest] : blocks[richest];
                engine::PolygonCollider& c = *w.blocks[richest];
                c.setPathCount(static_cast<int>(p.size()));
                c.setPath(static_cast<int>(k), p[k]);
            } else {
                editBlock(w.blocks, shifted, static_cast<size_t>((start + i * 37) % static_cast<int>(blocks.size())));
            }
            if (eager) engine::Physics::sync();
        }
        start += 11;
        wakeAll(w);
        engine::Physics::step();
    }
    finish();
}

BENCHMARK_CAPTURE(EditsThenStep, different_blocks_batched, false, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EditsThenStep, different_blocks_eager, false, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EditsThenStep, one_block_by_path_batched, true, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EditsThenStep, one_block_by_path_eager, true, true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
