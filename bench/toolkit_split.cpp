// needs: none
// Island detection and splitting on a 2048 x 1024 battle map (hills, caves, craters, floating
// islands): detection as UpdateSplit runs it up to the split builder's end, the classification
// pass alone beside a vectorised threshold-count kernel over the same bytes, and a whole split of
// the map into 8 islands.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "bench/BenchScenes.h"
#include "bench/BenchSplitMaps.h"
#include "engine/core/Scene.h"
#include "toolkit/core/Quarn_Destructible.h"
#include "toolkit/splitting/Quarn_SplitBuilder.h"
#include "toolkit/splitting/Quarn_Splittable.h"

namespace {

using benchmaps::Alpha;
using benchmaps::MapKind;

// Detection as UpdateSplit runs it, stopping before the builder's end so that the map stays whole.
void BM_IslandDetection(benchmark::State& state) {
    benchscenes::RegisterSplitTypes();
    const Alpha map = benchmaps::MakeSplitMap(MapKind::Islands);
    Quarn_Splittable* splittable = benchscenes::MakeSplitObject(map);
    std::size_t islands = 0;
    for (auto _ : state) {
        splittable->DetectIslands();
        Quarn_SplitBuilder::DiscardTinyBits(splittable->MinPixels);
        islands = Quarn_SplitBuilder::Groups.size();
        benchmark::DoNotOptimize(Quarn_SplitBuilder::Groups.data());
    }
    state.counters["islands"] = double(islands);
    state.counters["pixels"] = benchmark::Counter(double(map.data.size()) * state.iterations(),
                                                    benchmark::Counter::kIsRate);
    benchscenes::ResetSplitWorld();
}
BENCHMARK(BM_IslandDetection)->Unit(benchmark::kMillisecond);

// The whole UpdateSplit on a map that stays one island: detection and nothing else.
void BM_UpdateSplitOneIsland(benchmark::State& state) {
    benchscenes::RegisterSplitTypes();
    const Alpha map = benchmaps::MakeSplitMap(MapKind::Ground);
    Quarn_Splittable* splittable = benchscenes::MakeSplitObject(map);
    splittable->DetectIslands();
    if (Quarn_SplitBuilder::Groups.size() != 1) {
        state.SkipWithError("the ground map is not a single island");
        benchscenes::ResetSplitWorld();
        return;
    }
    for (auto _ : state) splittable->UpdateSplit();
    state.counters["pixels"] = benchmark::Counter(double(map.data.size()) * state.iterations(),
                                                    benchmark::Counter::kIsRate);
    benchscenes::ResetSplitWorld();
}
BENCHMARK(BM_UpdateSplitOneIsland)->Unit(benchmark::kMillisecond);

// ---- classification beside a plain vectorised kernel over the same bytes ------------------

void BM_ClassifyPass(benchmark::State& state) {
    const Alpha map = benchmaps::MakeSplitMap(MapKind::Islands);
    for (auto _ : state) {
        Quarn_Splittable::Classify(map.data.data(), 1, map.width, map.height, 0.5f);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(map.data.size()) * state.iterations());
    Quarn_Splittable::ResetStatics();
}
BENCHMARK(BM_ClassifyPass)->Unit(benchmark::kMicrosecond);

// Counts the bytes at or above 128: the least a pass that looks at every byte can cost.
std::int64_t CountAtLeast(const std::uint8_t* p, std::size_t n, std::uint8_t t) {
    std::int64_t count = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i limit = _mm_set1_epi8(static_cast<char>(t));
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= n) {
        // Byte counters take at most 255 additions before they are summed.
        __m128i acc = zero;
        const std::size_t end = std::min(n - n % 16, i + 255 * 16);
        for (; i < end; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            acc = _mm_sub_epi8(acc, _mm_cmpeq_epi8(_mm_max_epu8(v, limit), v));
        }
        const __m128i sums = _mm_sad_epu8(acc, zero);
        count += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    }
#endif
    for (; i < n; ++i) count += p[i] >= t;
    return count;
}

void BM_ThresholdCountKernel(benchmark::State& state) {
    const Alpha map = benchmaps::MakeSplitMap(MapKind::Islands);
    for (auto _ : state) benchmark::DoNotOptimize(CountAtLeast(map.data.data(), map.data.size(), 128));
    state.SetBytesProcessed(std::int64_t(map.data.size()) * state.iterations());
}
BENCHMARK(BM_ThresholdCountKernel)->Unit(benchmark::kMicrosecond);

// ---- a whole split ------------------------------------------------------------------------

// The map cut into 8 islands, split into the existing object and 7 clones with their crops.
void BM_SplitIntoEightIslands(benchmark::State& state) {
    benchscenes::RegisterSplitTypes();
    const Alpha map = benchmaps::MakeSplitMap(MapKind::Canyons);
    std::size_t pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        benchscenes::ResetSplitWorld();
        Quarn_Splittable* splittable = benchscenes::MakeSplitObject(map);
        state.ResumeTiming();
        splittable->UpdateSplit();
        state.PauseTiming();
        pieces = engine::Scene::active().findComponents<Quarn_Destructible>().size();
        state.ResumeTiming();
    }
    if (pieces != 8) state.SkipWithError("the canyon map did not split into 8 pieces");
    state.counters["pieces"] = double(pieces);
    benchscenes::ResetSplitWorld();
}
BENCHMARK(BM_SplitIntoEightIslands)->Unit(benchmark::kMillisecond);

// ---- peer: OpenCV connected components --------------------------------------------------
// The OpenCV peer goes here: cv::connectedComponents with 4-connectivity (single thread) on
// benchmaps::MakeSplitMap(MapKind::Islands) thresholded at 128, to be read beside BM_IslandDetection.

}  // namespace

BENCHMARK_MAIN();
