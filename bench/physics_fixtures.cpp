// needs: none
// Rebuilding the fixtures of one 64 x 64-pixel block's outline (1/100 unit per pixel) inside a
// world that holds a whole 2048 x 1024 terrain: typical blocks (the ground's surface, caves) and
// the worst case for path count (isolated pixels: one tiny loop each), on a static body
// (chain loops) and on a moving one (convex pieces). Each iteration edits the collider's paths
// and syncs the world; a world step (untimed) follows, as a frame would.
#include <chrono>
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

/// Closed outlines of one block of alpha data, in pixels, as the sprite collider would get them.
Paths traceBlock(const benchmaps::Alpha& a, int x0, int y0) {
    Quarn_ColliderBuilder::Calculate(a.data, a.width, a.height, x0, std::min(x0 + kBlock, a.width), y0,
                                     std::min(y0 + kBlock, a.height), false, false);
    const int n = Quarn_ColliderBuilder::TraceOutlines(Quarn_ColliderBuilder::OutlineForm::Polygon, 0.9f);
    Paths out;
    for (int i = 0; i < n; ++i) {
        const auto pts = Quarn_ColliderBuilder::GetOutline(i).Points;
        out.emplace_back(pts.begin(), pts.end());
    }
    return out;
}

/// One solid pixel in every other column and row: the most separate outlines a block can have.
benchmaps::Alpha dots() {
    benchmaps::Alpha a{kBlock, kBlock, std::vector<std::uint8_t>(kBlock * kBlock)};
    for (int y = 0; y < kBlock; y += 2)
        for (int x = 0; x < kBlock; x += 2) a.data[std::size_t(x + y * kBlock)] = 255;
    return a;
}

void setPaths(engine::PolygonCollider& c, const Paths& paths) {
    c.setPathCount(static_cast<int>(paths.size()));
    for (size_t i = 0; i < paths.size(); ++i) c.setPath(static_cast<int>(i), paths[i]);
}

/// A fresh scene with the terrain's 512 block colliders on one "Colliders" child, as the sprite
/// collider lays them out.
engine::SceneObject* makeTerrainWorld() {
    engine::registerPhysicsTypes();
    engine::Scene::resetAll();
    engine::Physics::reset();
    static const benchmaps::Alpha terrain = benchmaps::MakeTerrain(2048, 1024);
    static const std::vector<Paths> blocks = [] {
        std::vector<Paths> b;
        for (int y = 0; y < terrain.height; y += kBlock)
            for (int x = 0; x < terrain.width; x += kBlock) b.push_back(traceBlock(terrain, x, y));
        return b;
    }();
    engine::Scene& s = engine::Scene::active();
    engine::SceneObject* root = s.createObject("Terrain");
    engine::SceneObject* child = s.createObject("Colliders", root);
    child->transform().setLocalScale({kUnitsPerPixel, kUnitsPerPixel, 1});
    for (const Paths& p : blocks) setPaths(*child->addComponent<engine::PolygonCollider>(), p);
    engine::Physics::step();
    return child;
}

enum class Block { Surface, Cave, Dots };

void RebuildBlock(benchmark::State& state, Block kind, bool moving) {
    engine::SceneObject* terrainChild = makeTerrainWorld();
    const benchmaps::Alpha alpha = kind == Block::Dots ? dots()
                                   : kind == Block::Cave       ? benchmaps::MakeBlock(benchmaps::BlockKind::Cave)
                                                               : benchmaps::MakeBlock(benchmaps::BlockKind::Surface);
    const Paths paths = traceBlock(alpha, 0, 0);
    // Every iteration writes a changed outline (the colliders skip an unchanged one): the block
    // alternates with itself a quarter pixel to the right.
    Paths shifted = paths;
    for (auto& path : shifted)
        for (Vec2& p : path) p.x += 0.25f;
    engine::PolygonCollider* target;
    if (moving) {
        // A piece floating clear of the terrain, so that only its own fixtures count.
        engine::SceneObject* piece = engine::Scene::active().createObject("Piece");
        piece->transform().setLocalPosition({10, 30, 0});
        piece->addComponent<engine::RigidBody>()->setGravityScale(0.0f);
        engine::SceneObject* child = engine::Scene::active().createObject("Colliders", piece);
        child->transform().setLocalScale({kUnitsPerPixel, kUnitsPerPixel, 1});
        target = child->addComponent<engine::PolygonCollider>();
    } else {
        target = terrainChild->addComponent<engine::PolygonCollider>();
    }
    long points = 0;
    for (const auto& p : paths) points += static_cast<long>(p.size());
    double stepSeconds = 0.0;
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        setPaths(*target, odd ? shifted : paths);
        engine::Physics::sync();
        state.PauseTiming();
        const auto t0 = std::chrono::steady_clock::now();
        engine::Physics::step();
        stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.ResumeTiming();
    }
    // The untimed step after each rebuild, where Box2D pairs the new proxies with their neighbours.
    state.counters["step_after_us"] = 1e6 * stepSeconds / static_cast<double>(state.iterations());
    state.counters["paths"] = static_cast<double>(paths.size());
    state.counters["points"] = static_cast<double>(points);
    state.counters["fixtures"] = target->fixtureCount();
    engine::Scene::resetAll();
    engine::Physics::reset();
}

BENCHMARK_CAPTURE(RebuildBlock, surface_static, Block::Surface, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RebuildBlock, cave_static, Block::Cave, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RebuildBlock, dots_static, Block::Dots, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RebuildBlock, surface_moving, Block::Surface, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RebuildBlock, cave_moving, Block::Cave, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RebuildBlock, dots_moving, Block::Dots, true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
