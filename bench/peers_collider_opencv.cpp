// needs: opencv
// Outline tracing beside OpenCV's contour finder on the same alpha bytes, measured alternately in
// one run:
//   Block/<kind>   one 64 x 64 block rebuild: ours is Calculate plus the polygon trace (detail 0.9);
//                  OpenCV thresholds the block at 128 into a zero-padded image, runs findContours
//                  (RETR_LIST, CHAIN_APPROX_SIMPLE) and approxPolyDP (epsilon 1) on every contour.
//                  Counter "ratio" = ours / OpenCV (target at most 1.0).
//   Terrain        the 2048 x 1024 terrain: ours traced in 64-pixel blocks, and as the polygon
//                  sprite collider's full rebuild (no fixtures), beside OpenCV on the whole image.
//                  Counters "ratio_trace" and "ratio_build" (target at most 2.0).
// OpenCV runs on one thread (cv::setNumThreads(1)). A summary of the ratios is
// printed at the end; quote ratios, not times: the machines are shared and noisy.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "bench/BenchMaps.h"
#include "bench/BenchScenes.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "toolkit/colliders/Quarn_ColliderBuilder.h"
#include "toolkit/colliders/Quarn_PolygonSpriteCollider.h"
#include "toolkit/core/Quarn_DestructibleSprite.h"

namespace {

using Clock = std::chrono::steady_clock;
using Form = Quarn_ColliderBuilder::OutlineForm;
using benchmaps::Alpha;
using benchmaps::BlockKind;

constexpr int kWidth = 2048;
constexpr int kHeight = 1024;
constexpr int kCellSize = 64;
constexpr float kDetail = 0.9f;
constexpr double kEpsilon = 1.0;

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// Ratio of the last (longest) run of each comparison, for the summary.
struct Result {
    double ratio;
    double goal;
};
std::map<std::string, Result>& Results() {
    static std::map<std::string, Result> results;
    return results;
}

const Alpha& Terrain() {
    static const Alpha alpha = benchmaps::MakeTerrain(kWidth, kHeight);
    return alpha;
}

// ---- ours ---------------------------------------------------------------------------------

struct Traced {
    long outlines = 0;
    long points = 0;
};

// One block as a collider rebuild traces it: closed along the block border.
Traced TraceOurs(const Alpha& alpha, int xMin, int xMax, int yMin, int yMax) {
    Quarn_ColliderBuilder::Calculate(alpha.data, alpha.width, alpha.height, xMin, xMax, yMin, yMax, false, false);
    const int count = Quarn_ColliderBuilder::TraceOutlines(Form::Polygon, kDetail);
    Traced t;
    t.outlines = count;
    for (int i = 0; i < count; ++i) t.points += long(Quarn_ColliderBuilder::GetOutline(i).Points.size());
    return t;
}

Traced TraceOursTerrain(const Alpha& alpha) {
    Traced all;
    for (int by = 0; by < alpha.height; by += kCellSize)
        for (int bx = 0; bx < alpha.width; bx += kCellSize) {
            const Traced t = TraceOurs(alpha, bx, std::min(bx + kCellSize, alpha.width), by,
                                       std::min(by + kCellSize, alpha.height));
            all.outlines += t.outlines;
            all.points += t.points;
        }
    return all;
}

// ---- OpenCV -------------------------------------------------------------------------------

// Contours of the pixels at or above 128, with a one-pixel clear border so that outlines close
// along the image border as ours do. Buffers are kept from call to call.
class OpenCvTracer {
public:
    explicit OpenCvTracer(const Alpha& alpha)
        : source_(alpha.height, alpha.width, CV_8UC1, const_cast<std::uint8_t*>(alpha.data.data())),
          padded_(cv::Mat::zeros(alpha.height + 2, alpha.width + 2, CV_8UC1)),
          interior_(padded_(cv::Rect(1, 1, alpha.width, alpha.height))) {}

    Traced Trace() {
        // The destination is a view of the padded image of the right size: nothing is reallocated.
        cv::threshold(source_, interior_, 127, 255, cv::THRESH_BINARY);
        cv::findContours(padded_, contours_, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
        if (polygons_.size() < contours_.size()) polygons_.resize(contours_.size());
        Traced t;
        for (std::size_t i = 0; i < contours_.size(); ++i) {
            cv::approxPolyDP(contours_[i], polygons_[i], kEpsilon, true);
            ++t.outlines;
            t.points += long(polygons_[i].size());
        }
        return t;
    }

private:
    cv::Mat source_;
    cv::Mat padded_;
    cv::Mat interior_;
    std::vector<std::vector<cv::Point>> contours_;
    std::vector<std::vector<cv::Point>> polygons_;
};

// ---- single blocks ------------------------------------------------------------------------

void Block(benchmark::State& state, BlockKind kind, const char* name) {
    const Alpha alpha = benchmaps::MakeBlock(kind);
    OpenCvTracer peer(alpha);
    const int size = benchmaps::BlockSize;
    Traced ours = TraceOurs(alpha, 0, size, 0, size);
    Traced theirs = peer.Trace();
    double oursTime = 0, peerTime = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours = TraceOurs(alpha, 0, size, 0, size);
        const auto t1 = Clock::now();
        theirs = peer.Trace();
        const auto t2 = Clock::now();
        oursTime += Seconds(t0, t1);
        peerTime += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t0, t2));
    }
    const double rounds = double(state.iterations());
    state.counters["ours_us"] = 1e6 * oursTime / rounds;
    state.counters["opencv_us"] = 1e6 * peerTime / rounds;
    state.counters["ours_outlines"] = double(ours.outlines);
    state.counters["ours_points"] = double(ours.points);
    state.counters["opencv_outlines"] = double(theirs.outlines);
    state.counters["opencv_points"] = double(theirs.points);
    state.counters["ratio"] = oursTime / peerTime;
    Results()[std::string("block ") + name + " (ours / OpenCV)"] = {oursTime / peerTime, 1.0};
}

BENCHMARK_CAPTURE(Block, surface, BlockKind::Surface, "surface")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Block, cave, BlockKind::Cave, "cave")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Block, solid, BlockKind::Solid, "solid")->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- whole terrain ------------------------------------------------------------------------

// The terrain as the game builds it: a sprite, its destructible and a polygon sprite collider.
Quarn_PolygonSpriteCollider* MakeTerrainColliders() {
    benchscenes::RegisterColliderTypes();
    benchscenes::ResetColliderWorld();
    engine::SceneObject* object = engine::Scene::active().createObject("Terrain");
    engine::Texture* texture = engine::Texture::create(kWidth, kHeight);
    auto* renderer = object->addComponent<engine::SpriteRenderer>();
    renderer->sprite =
        engine::Sprite::create(texture, engine::RectF{0, 0, float(kWidth), float(kHeight)}, {0.0f, 0.0f}, 100.0f);
    auto* sprite = object->addComponent<Quarn_DestructibleSprite>();
    sprite->ReplaceAlphaWith(Terrain().data, kWidth, kHeight);
    auto* colliders = object->addComponent<Quarn_PolygonSpriteCollider>();
    colliders->CellSize = kCellSize;
    return colliders;
}

void TerrainFull(benchmark::State& state) {
    const Alpha& alpha = Terrain();
    Quarn_PolygonSpriteCollider* colliders = MakeTerrainColliders();
    OpenCvTracer peer(alpha);
    // One untimed round each grows the workspaces and creates the block colliders.
    Traced ours = TraceOursTerrain(alpha);
    colliders->RebuildAllColliders();
    Traced theirs = peer.Trace();
    double traceTime = 0, buildTime = 0, peerTime = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours = TraceOursTerrain(alpha);
        const auto t1 = Clock::now();
        colliders->RebuildAllColliders();
        const auto t2 = Clock::now();
        theirs = peer.Trace();
        const auto t3 = Clock::now();
        traceTime += Seconds(t0, t1);
        buildTime += Seconds(t1, t2);
        peerTime += Seconds(t2, t3);
        state.SetIterationTime(Seconds(t0, t3));
    }
    const double n = double(state.iterations());
    state.counters["ours_trace_ms"] = 1e3 * traceTime / n;
    state.counters["ours_build_ms"] = 1e3 * buildTime / n;
    state.counters["opencv_ms"] = 1e3 * peerTime / n;
    state.counters["ours_outlines"] = double(ours.outlines);
    state.counters["ours_points"] = double(ours.points);
    state.counters["opencv_outlines"] = double(theirs.outlines);
    state.counters["opencv_points"] = double(theirs.points);
    state.counters["ratio_trace"] = traceTime / peerTime;
    state.counters["ratio_build"] = buildTime / peerTime;
    Results()["terrain 2048x1024 trace in 64-px blocks (ours / OpenCV)"] = {traceTime / peerTime, 2.0};
    Results()["terrain 2048x1024 collider full rebuild (ours / OpenCV)"] = {buildTime / peerTime, 2.0};
    benchscenes::ResetColliderWorld();
}

BENCHMARK(TerrainFull)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    cv::setNumThreads(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [name, r] : Results())
        std::printf("ratio ours/peer = %.3f  %s, goal <= %.1f: %s\n", r.ratio, name.c_str(), r.goal,
                    r.ratio <= r.goal ? "met" : "missed");
    return 0;
}
