// needs: chipmunk
// One 64 x 64 block rebuild beside Chipmunk2D's soft marching squares, measured alternately in one
// run on the same alpha bytes. Ours: Calculate plus the polygon trace (detail 0.9). Chipmunk2D:
// cpMarchSoft over the same samples (pixel centres, the block padded by one clear pixel, threshold
// 0.5) into a polyline set, then cpPolylineSimplifyCurves (tolerance 1 pixel) on every polyline.
// Counter "ratio" = ours / Chipmunk2D (target at most 0.2: five times as fast). A summary of the
// ratios is printed at the end; quote ratios, not times: the machines are shared and noisy.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include <benchmark/benchmark.h>
#include <chipmunk/chipmunk.h>
extern "C" {
#include <chipmunk/cpMarch.h>
#include <chipmunk/cpPolyline.h>
}

#include "bench/BenchMaps.h"
#include "toolkit/colliders/Quarn_ColliderBuilder.h"

namespace {

using Clock = std::chrono::steady_clock;
using Form = Quarn_ColliderBuilder::OutlineForm;
using benchmaps::Alpha;
using benchmaps::BlockKind;

constexpr float kDetail = 0.9f;
constexpr cpFloat kTolerance = 1.0;

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

std::map<std::string, double>& Ratios() {
    static std::map<std::string, double> ratios;
    return ratios;
}

struct Traced {
    long outlines = 0;
    long points = 0;
};

Traced TraceOurs(const Alpha& alpha) {
    Quarn_ColliderBuilder::Calculate(alpha.data, alpha.width, alpha.height, 0, alpha.width, 0, alpha.height, false,
                                     false);
    const int count = Quarn_ColliderBuilder::TraceOutlines(Form::Polygon, kDetail);
    Traced t;
    t.outlines = count;
    for (int i = 0; i < count; ++i) t.points += long(Quarn_ColliderBuilder::GetOutline(i).Points.size());
    return t;
}

// Pixel (x, y) is sampled at its centre (x + 0.5, y + 0.5), as ours samples it; clear outside.
cpFloat Sample(cpVect point, void* data) {
    const Alpha& alpha = *static_cast<const Alpha*>(data);
    const int x = int(std::floor(point.x)), y = int(std::floor(point.y));
    if (x < 0 || y < 0 || x >= alpha.width || y >= alpha.height) return 0.0;
    return alpha.data[std::size_t(x) + std::size_t(y) * alpha.width] * (1.0 / 255.0);
}

void CollectSegment(cpVect a, cpVect b, void* data) {
    cpPolylineSetCollectSegment(a, b, static_cast<cpPolylineSet*>(data));
}

Traced TraceChipmunk(const Alpha& alpha) {
    cpPolylineSet set;
    cpPolylineSetInit(&set);
    // Samples from -0.5 to width + 0.5 one pixel apart: the block and its clear border, so that
    // outlines close along the block border as ours do.
    const cpBB bounds = cpBBNew(-0.5, -0.5, alpha.width + 0.5, alpha.height + 0.5);
    cpMarchSoft(bounds, static_cast<unsigned long>(alpha.width + 2),
                static_cast<unsigned long>(alpha.height + 2), 0.5, CollectSegment, &set,
                Sample, const_cast<Alpha*>(&alpha));
    Traced t;
    for (int i = 0; i < set.count; ++i) {
        cpPolyline* simplified = cpPolylineSimplifyCurves(set.lines[i], kTolerance);
        ++t.outlines;
        t.points += simplified->count;
        cpPolylineFree(simplified);
    }
    cpPolylineSetDestroy(&set, cpTrue);
    return t;
}

void Block(benchmark::State& state, BlockKind kind, const char* name) {
    const Alpha alpha = benchmaps::MakeBlock(kind);
    Traced ours = TraceOurs(alpha);
    Traced theirs = TraceChipmunk(alpha);
    double oursTime = 0, peerTime = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours = TraceOurs(alpha);
        const auto t1 = Clock::now();
        theirs = TraceChipmunk(alpha);
        const auto t2 = Clock::now();
        oursTime += Seconds(t0, t1);
        peerTime += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t0, t2));
    }
    const double n = double(state.iterations());
    state.counters["ours_us"] = 1e6 * oursTime / n;
    state.counters["chipmunk_us"] = 1e6 * peerTime / n;
    state.counters["ours_outlines"] = double(ours.outlines);
    state.counters["ours_points"] = double(ours.points);
    state.counters["chipmunk_outlines"] = double(theirs.outlines);
    state.counters["chipmunk_points"] = double(theirs.points);
    state.counters["ratio"] = oursTime / peerTime;
    Ratios()[name] = oursTime / peerTime;
}

BENCHMARK_CAPTURE(Block, surface, BlockKind::Surface, "surface")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Block, cave, BlockKind::Cave, "cave")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Block, solid, BlockKind::Solid, "solid")->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [name, ratio] : Ratios())
        std::printf("ratio ours/peer = %.3f  block %s (ours / Chipmunk2D; %.1fx as fast), goal <= 0.2: %s\n", ratio,
                    name.c_str(), 1.0 / ratio, ratio <= 0.2 ? "met" : "missed");
    return 0;
}
