// needs: none
// Outline tracing cost: Calculate (and the trace that a collider build runs after it) on single
// 64 x 64 blocks of typical content, and over a whole 2048 x 1024 terrain split into 64-pixel blocks.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "toolkit/colliders/Quarn_ColliderBuilder.h"

// Counts heap allocations, so that the report shows whether the steady state allocates. GCC takes
// the replacement's free for a mismatch with the library's new once both are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long> allocations{0};

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Form = Quarn_ColliderBuilder::OutlineForm;

struct Alpha {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> data;
};

// Coverage from a signed distance in pixels (positive inside): a one-pixel soft rim like a
// filtered sprite edge.
std::uint8_t Coverage(float inside) { return std::uint8_t(std::clamp(inside + 0.5f, 0.0f, 1.0f) * 255.0f + 0.5f); }

float Ground(float x, float base, float scale) {
    return base + scale * (0.55f * std::sin(x * 0.0061f) + 0.3f * std::sin(x * 0.023f + 1.3f) +
                           0.15f * std::sin(x * 0.071f + 0.4f));
}

// Hills, a few overhanging caves and blast craters, as a battle map looks after some turns.
Alpha MakeTerrain(int width, int height) {
    Alpha alpha{width, height, std::vector<std::uint8_t>(std::size_t(width) * height)};
    struct Hole {
        float x, y, r;
    };
    std::vector<Hole> holes;
    std::uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    for (int i = 0; i < 60; ++i) {
        const float x = next() * width;
        const float surface = Ground(x, height * 0.55f, height * 0.25f);
        holes.push_back({x, surface - next() * height * 0.4f, 12.0f + next() * 40.0f});
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float inside = Ground(float(x), height * 0.55f, height * 0.25f) - float(y);
            for (const Hole& h : holes) {
                const float dx = x - h.x, dy = y - h.y;
                if (std::abs(dx) > h.r + 1 || std::abs(dy) > h.r + 1) continue;
                inside = std::min(inside, std::sqrt(dx * dx + dy * dy) - h.r);
            }
            alpha.data[std::size_t(x) + std::size_t(y) * width] = Coverage(inside);
        }
    }
    return alpha;
}

enum class BlockKind { Surface, Cave, Solid };

Alpha MakeBlock(BlockKind kind) {
    constexpr int kSize = 64;
    Alpha alpha{kSize, kSize, std::vector<std::uint8_t>(kSize * kSize)};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float inside = 0;
            switch (kind) {
                case BlockKind::Surface: inside = Ground(x * 8.0f, 32.0f, 20.0f) - y; break;
                case BlockKind::Cave: {
                    const float a = std::hypot(x - 20.0f, y - 40.0f) - 12.0f;
                    const float b = std::hypot(x - 44.0f, y - 18.0f) - 9.0f;
                    const float c = std::hypot((x - 30.0f) * 0.5f, y - 26.0f) - 5.0f;
                    inside = std::min({a, b, c});
                    break;
                }
                case BlockKind::Solid: inside = 10.0f; break;
            }
            alpha.data[std::size_t(x) + std::size_t(y) * kSize] = Coverage(inside);
        }
    }
    return alpha;
}

void CalculateBlock(benchmark::State& state, BlockKind kind, bool trace, Form form) {
    const Alpha alpha = MakeBlock(kind);
    const bool cutEdges = form == Form::Edge;
    int outlines = 0;
    // One untimed round grows the pools; after that a rebuild should not allocate.
    Quarn_ColliderBuilder::Calculate(alpha.data, alpha.width, alpha.height, 0, 64, 0, 64, cutEdges, false);
    Quarn_ColliderBuilder::TraceOutlines(form, 0.9f);
    const long allocationsBefore = allocations.load();
    for (auto _ : state) {
        Quarn_ColliderBuilder::Calculate(alpha.data, alpha.width, alpha.height, 0, 64, 0, 64, cutEdges, false);
        if (trace) outlines = Quarn_ColliderBuilder::TraceOutlines(form, 0.9f);
        benchmark::DoNotOptimize(Quarn_ColliderBuilder::CellPointCount());
    }
    state.counters["allocs_per_iter"] = double(allocations.load() - allocationsBefore) / double(state.iterations());
    state.counters["crossings"] = Quarn_ColliderBuilder::CellPointCount();
    state.counters["outlines"] = outlines;
    state.SetItemsProcessed(state.iterations() * 64 * 64);
}

void CalculateTerrain(benchmark::State& state, bool trace, Form form) {
    static const Alpha alpha = MakeTerrain(2048, 1024);
    constexpr int kCell = 64;
    const bool cutEdges = form == Form::Edge;
    long outlines = 0;
    long points = 0;
    auto rebuildAll = [&] {
        outlines = 0;
        points = 0;
        for (int by = 0; by < alpha.height; by += kCell) {
            for (int bx = 0; bx < alpha.width; bx += kCell) {
                Quarn_ColliderBuilder::Calculate(alpha.data, alpha.width, alpha.height, bx,
                                                 std::min(bx + kCell, alpha.width), by,
                                                 std::min(by + kCell, alpha.height), cutEdges, false);
                if (!trace) continue;
                const int count = Quarn_ColliderBuilder::TraceOutlines(form, 0.9f);
                outlines += count;
                for (int i = 0; i < count; ++i) points += long(Quarn_ColliderBuilder::GetOutline(i).Points.size());
            }
        }
    };
    // One untimed pass grows the pools to the largest block; later passes should not allocate.
    rebuildAll();
    const long allocationsBefore = allocations.load();
    for (auto _ : state) {
        rebuildAll();
        benchmark::DoNotOptimize(outlines);
    }
    state.counters["allocs_per_iter"] = double(allocations.load() - allocationsBefore) / double(state.iterations());
    state.counters["outlines"] = double(outlines);
    state.counters["points"] = double(points);
    state.SetItemsProcessed(state.iterations() * long(alpha.width) * alpha.height);
}

BENCHMARK_CAPTURE(CalculateBlock, surface_calculate, BlockKind::Surface, false, Form::Polygon);
BENCHMARK_CAPTURE(CalculateBlock, cave_calculate, BlockKind::Cave, false, Form::Polygon);
BENCHMARK_CAPTURE(CalculateBlock, solid_calculate, BlockKind::Solid, false, Form::Polygon);
BENCHMARK_CAPTURE(CalculateBlock, surface_polygon_trace, BlockKind::Surface, true, Form::Polygon);
BENCHMARK_CAPTURE(CalculateBlock, cave_polygon_trace, BlockKind::Cave, true, Form::Polygon);
BENCHMARK_CAPTURE(CalculateBlock, solid_polygon_trace, BlockKind::Solid, true, Form::Polygon);
BENCHMARK_CAPTURE(CalculateBlock, surface_edge_trace, BlockKind::Surface, true, Form::Edge);
BENCHMARK_CAPTURE(CalculateBlock, cave_edge_trace, BlockKind::Cave, true, Form::Edge);

BENCHMARK_CAPTURE(CalculateTerrain, calculate_2048x1024, false, Form::Polygon)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CalculateTerrain, polygon_trace_2048x1024, true, Form::Polygon)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CalculateTerrain, edge_trace_2048x1024, true, Form::Edge)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
