// needs: none
// Outline tracing cost: Calculate (and the trace that a collider build runs after it) on single
// 64 x 64 blocks of typical content, and over a whole 2048 x 1024 terrain split into 64-pixel blocks.
#include <algorithm>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/BenchMaps.h"
#include "toolkit/colliders/Quarn_ColliderBuilder.h"

namespace {

using Form = Quarn_ColliderBuilder::OutlineForm;
using benchmaps::Alpha;
using benchmaps::BlockKind;

// Times one 64 x 64 block. Calculate leaves its result in the builder's static state, which
// TraceOutlines and CellPointCount then read without being handed any data, so Calculate has to
// come first in each round. Only the Edge form asks for cut edges.
void CalculateBlock(benchmark::State& state, BlockKind kind, bool trace, Form form) {
    const Alpha alpha = benchmaps::MakeBlock(kind);
    const bool cutEdges = form == Form::Edge;
    int outlines = 0;
    // One untimed round grows the pools; after that a rebuild should not allocate.
    Quarn_ColliderBuilder::Calculate(alpha.data, alpha.width, alpha.height, 0, 64, 0, 64, cutEdges, false);
    // The count is dropped here, so a capture without trace reports 0 outlines.
    Quarn_ColliderBuilder::TraceOutlines(form, 0.9f);
    const long allocationsBefore = AllocationCount();
    for (auto _ : state) {
        Quarn_ColliderBuilder::Calculate(alpha.data, alpha.width, alpha.height, 0, 64, 0, 64, cutEdges, false);
        if (trace) outlines = Quarn_ColliderBuilder::TraceOutlines(form, 0.9f);
        benchmark::DoNotOptimize(Quarn_ColliderBuilder::CellPointCount());
    }
    // An average over the timed rounds: 5 allocations in 1,000 iterations read as 0.005, so a
    // small non-zero value can mean a late one-off growth rather than one allocation a round.
    state.counters["allocs_per_iter"] = double(AllocationCount() - allocationsBefore) / double(state.iterations());
    state.counters["crossings"] = Quarn_ColliderBuilder::CellPointCount();
    state.counters["outlines"] = outlines;
    // Items are pixels, 4,096 per round.
    state.SetItemsProcessed(state.iterations() * 64 * 64);
}

// Times a full rebuild of the terrain, 32 x 16 = 512 blocks per pass.
void CalculateTerrain(benchmark::State& state, bool trace, Form form) {
    // Static because the library may call the function several times while it settles the
    // iteration count; the captures share one map.
    static const Alpha alpha = benchmaps::MakeTerrain(2048, 1024);
    constexpr int kCell = 64;
    const bool cutEdges = form == Form::Edge;
    long outlines = 0;
    long points = 0;
    auto rebuildAll = [&] {
        // Zeroed per pass, so the counters describe one terrain and don't grow with the iteration
        // count.
        outlines = 0;
        points = 0;
        for (int by = 0; by < alpha.height; by += kCell) {
            for (int bx = 0; bx < alpha.width; bx += kCell) {
                // The upper bounds are clamped, which keeps a block inside the map if its size is
                // not a multiple of 64.
                Quarn_ColliderBuilder::Calculate(alpha.data, alpha.width, alpha.height, bx,
                                                 std::min(bx + kCell, alpha.width), by,
                                                 std::min(by + kCell, alpha.height), cutEdges, false);
                if (!trace) continue;
                const int count = Quarn_ColliderBuilder::TraceOutlines(form, 0.9f);
                outlines += count;
                // Outlines are read before the next block's Calculate and trace reuse the builder.
                for (int i = 0; i < count; ++i) points += long(Quarn_ColliderBuilder::GetOutline(i).Points.size());
            }
        }
    };
    // One untimed pass grows the pools to the largest block; later passes should not allocate.
    rebuildAll();
    const long allocationsBefore = AllocationCount();
    for (auto _ : state) {
        rebuildAll();
        benchmark::DoNotOptimize(outlines);
    }
    state.counters["allocs_per_iter"] = double(AllocationCount() - allocationsBefore) / double(state.iterations());
    state.counters["outlines"] = double(outlines);
    state.counters["points"] = double(points);
    state.SetItemsProcessed(state.iterations() * long(alpha.width) * alpha.height);
}

// The calculate and polygon_trace captures pass the same cutEdges value, so their difference
// estimates the trace alone.
BENCHMARK_CAPTURE(CalculateBlock, surface_calculate, BlockKind::Surface, false, Form::Polygon);
BENCHMARK_CAPTURE(CalculateBlock, cave_calculate, BlockKind::Cave, false, Form::Polygon);
BENCHMARK_CAPTURE(CalculateBlock, solid_calculate, BlockKind::Solid, false, Form::Polygon);
BENCHMARK_CAPTURE(CalculateBlock, surface_polygon_trace, BlockKind::Surface, true, Form::Polygon);
BENCHMARK_CAPTURE(CalculateBlock, cave_polygon_trace, BlockKind::Cave, true, Form::Polygon);
BENCHMARK_CAPTURE(CalculateBlock, solid_polygon_trace, BlockKind::Solid, true, Form::Polygon);
// These have no calculate-only partner with cut edges.
BENCHMARK_CAPTURE(CalculateBlock, surface_edge_trace, BlockKind::Surface, true, Form::Edge);
BENCHMARK_CAPTURE(CalculateBlock, cave_edge_trace, BlockKind::Cave, true, Form::Edge);

BENCHMARK_CAPTURE(CalculateTerrain, calculate_2048x1024, false, Form::Polygon)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CalculateTerrain, polygon_trace_2048x1024, true, Form::Polygon)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CalculateTerrain, edge_trace_2048x1024, true, Form::Edge)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
