// needs: opencv
// Island detection beside OpenCV's connected component labelling on the same 2048 x 1024 battle
// map (hills, caves, craters, 8 floating islands and the crumbs that holes leave), measured
// alternately in one run. Ours: UpdateSplit up to the split builder's end (DetectIslands, then
// DiscardTinyBits), nothing split. OpenCV: the alpha bytes thresholded at 128 (cv::threshold), then
// cv::connectedComponents with 4-connectivity and its default algorithm into 32-bit labels.
//   single_thread    OpenCV on one thread (cv::setNumThreads(1)); counter "ratio" = ours / OpenCV
//                    (target at most 1.0)
//   default_threads  OpenCV with its default thread count, for reference
// "ratio_label_only" leaves OpenCV's threshold out. A summary of the ratios is printed at the end;
// quote ratios, not times: the machines are shared and noisy.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "engine/core/Scene.h"
#include "engine/data/AssetStore.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RegisterRenderTypes.h"
#include "toolkit/core/Quarn_Destructible.h"
#include "toolkit/core/Quarn_DestructibleSprite.h"
#include "toolkit/core/ToolkitCoreTypes.h"
#include "toolkit/splitting/Quarn_SplitBuilder.h"
#include "toolkit/splitting/Quarn_Splittable.h"
#include "toolkit/splitting/ToolkitSplittingTypes.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int MapWidth = 2048;
constexpr int MapHeight = 1024;

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// OpenCV's thread count before this program changes it.
int defaultThreads = 1;

struct Result {
    double ratio;
    double goal;  ///< 0: reported only
};
std::map<std::string, Result>& Results() {
    static std::map<std::string, Result> results;
    return results;
}

struct Alpha {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> data;
};

// Coverage from a signed distance in pixels (positive inside): a one-pixel soft rim like a
// filtered sprite edge.
std::uint8_t Coverage(float inside) { return std::uint8_t(std::clamp(inside + 0.5f, 0.0f, 1.0f) * 255.0f + 0.5f); }

float Ground(float x, int height) {
    return height * (0.5f + 0.2f * (0.6f * std::sin(x * 0.005f) + 0.3f * std::sin(x * 0.021f + 1.0f) +
                                    0.1f * std::sin(x * 0.09f)));
}

// The islands map of the split benchmark, byte for byte: hills, 80 caves and craters cut out of
// them, and 8 floating islands of 2,000 to 9,000 pixels (seed 777).
Alpha MakeIslandsMap(int width = MapWidth, int height = MapHeight) {
    Alpha alpha{width, height, std::vector<std::uint8_t>(std::size_t(width) * height)};
    std::uint32_t state = 777;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    struct Circle {
        float x, y, r;
    };
    std::vector<Circle> holes, islands;
    for (int i = 0; i < 80; ++i) {
        const float x = next() * width;
        holes.push_back({x, Ground(x, height) - next() * height * 0.45f, 10.0f + next() * 45.0f});
    }
    for (int i = 0; i < 8; ++i)
        islands.push_back({(i + 0.5f) * width / 8.0f, height * 0.85f + next() * height * 0.08f, 20.0f + next() * 30.0f});

    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float inside = Ground(float(x), height) - float(y);
            for (const Circle& h : holes) {
                const float dx = x - h.x, dy = y - h.y;
                if (std::abs(dx) > h.r + 1 || std::abs(dy) > h.r + 1) continue;
                inside = std::min(inside, std::sqrt(dx * dx + dy * dy) - h.r);
            }
            for (const Circle& c : islands) {
                const float dx = x - c.x, dy = (y - c.y) * 1.8f;
                if (std::abs(dx) > c.r * 2 + 2 || std::abs(dy) > c.r + 2) continue;
                inside = std::max(inside, c.r - std::sqrt(dx * dx * 0.25f + dy * dy));
            }
            alpha.data[std::size_t(x) + std::size_t(y) * width] = Coverage(inside);
        }
    }
    return alpha;
}

void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::registerPhysicsTypes();
    engine::registerRenderTypes();
    registerToolkitCoreTypes();
    registerToolkitSplittingTypes();
}

void Teardown() {
    engine::Scene::resetAll();
    engine::AssetStore::collect();
    Quarn_SplitBuilder::ResetStatics(false);
    Quarn_Destructible::Destructibles.clear();
    Quarn_DestructibleSprite::DestructibleSprites.clear();
}

Quarn_Splittable* MakeObject(const Alpha& alpha) {
    engine::SceneObject* o = engine::Scene::active().createObject("Map");
    auto* d = o->addComponent<Quarn_DestructibleSprite>();
    auto* s = o->addComponent<Quarn_Splittable>();
    d->ReplaceAlphaWith(alpha.data, alpha.width, alpha.height);
    d->AlphaTex();  // built once here, as the stamp that triggers a split would have
    return s;
}

void IslandDetectionVsOpenCv(benchmark::State& state, bool singleThread, const char* name) {
    Setup();
    cv::setNumThreads(singleThread ? 1 : defaultThreads);
    const Alpha map = MakeIslandsMap();
    Quarn_Splittable* splittable = MakeObject(map);
    const cv::Mat source(map.height, map.width, CV_8UC1, const_cast<std::uint8_t*>(map.data.data()));
    cv::Mat binary, labels;

    std::size_t found = 0, kept = 0;
    int components = 0;
    auto ours = [&] {
        splittable->DetectIslands();
        found = Quarn_SplitBuilder::Groups.size();
        Quarn_SplitBuilder::DiscardTinyBits(splittable->MinPixels);
        kept = Quarn_SplitBuilder::Groups.size();
        benchmark::DoNotOptimize(Quarn_SplitBuilder::Groups.data());
    };
    auto threshold = [&] { cv::threshold(source, binary, 127, 255, cv::THRESH_BINARY); };
    auto label = [&] { components = cv::connectedComponents(binary, labels, 4, CV_32S); };
    ours();
    threshold();
    label();

    double oursTime = 0, thresholdTime = 0, labelTime = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours();
        const auto t1 = Clock::now();
        threshold();
        const auto t2 = Clock::now();
        label();
        const auto t3 = Clock::now();
        benchmark::DoNotOptimize(labels.data);
        oursTime += Seconds(t0, t1);
        thresholdTime += Seconds(t1, t2);
        labelTime += Seconds(t2, t3);
        state.SetIterationTime(Seconds(t0, t3));
    }
    const double n = double(state.iterations());
    const double peerTime = thresholdTime + labelTime;
    state.counters["ours_ms"] = 1e3 * oursTime / n;
    state.counters["opencv_ms"] = 1e3 * peerTime / n;
    state.counters["opencv_threshold_ms"] = 1e3 * thresholdTime / n;
    state.counters["opencv_threads"] = double(cv::getNumThreads());
    state.counters["ours_islands"] = double(found);
    state.counters["ours_kept"] = double(kept);
    state.counters["opencv_components"] = double(components - 1);  // label 0 is the background
    state.counters["ratio"] = oursTime / peerTime;
    state.counters["ratio_label_only"] = oursTime / labelTime;
    Results()[std::string("island detection vs connectedComponents, ") + name] = {oursTime / peerTime,
                                                                                  singleThread ? 1.0 : 0.0};
    Results()[std::string("island detection vs connectedComponents without threshold, ") + name] = {
        oursTime / labelTime, 0.0};
    Teardown();
    cv::setNumThreads(1);
}

BENCHMARK_CAPTURE(IslandDetectionVsOpenCv, single_thread, true, "OpenCV on 1 thread")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(IslandDetectionVsOpenCv, default_threads, false, "OpenCV on its default threads")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    defaultThreads = cv::getNumThreads();
    cv::setNumThreads(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [name, r] : Results()) {
        if (r.goal > 0)
            std::printf("ratio ours/peer = %.3f  %s, goal <= %.1f: %s\n", r.ratio, name.c_str(), r.goal,
                        r.ratio <= r.goal ? "met" : "missed");
        else
            std::printf("ratio ours/peer = %.3f  %s (reference)\n", r.ratio, name.c_str());
    }
    return 0;
}
