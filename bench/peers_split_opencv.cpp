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
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "bench/BenchScenes.h"
#include "bench/BenchSplitMaps.h"
#include "toolkit/splitting/Quarn_SplitBuilder.h"
#include "toolkit/splitting/Quarn_Splittable.h"

namespace {

using Clock = std::chrono::steady_clock;
using benchmaps::Alpha;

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

void IslandDetectionVsOpenCv(benchmark::State& state, bool singleThread, const char* name) {
    benchscenes::RegisterSplitTypes();
    cv::setNumThreads(singleThread ? 1 : defaultThreads);
    const Alpha map = benchmaps::MakeSplitMap(benchmaps::MapKind::Islands);
    Quarn_Splittable* splittable = benchscenes::MakeSplitObject(map);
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
    benchscenes::ResetSplitWorld();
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
