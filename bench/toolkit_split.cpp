// needs: none
// Island detection and splitting on a 2048 x 1024 battle map (hills, caves, craters, floating
// islands): detection as UpdateSplit runs it up to the split builder's end, the classification
// pass alone beside a vectorised threshold-count kernel over the same bytes, and a whole split of
// the map into 8 islands.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Scene.h"
#include "engine/data/AssetStore.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/Texture.h"
#include "toolkit/core/Quarn_Destructible.h"
#include "toolkit/core/Quarn_DestructibleSprite.h"
#include "toolkit/core/ToolkitCoreTypes.h"
#include "toolkit/splitting/Quarn_SplitBuilder.h"
#include "toolkit/splitting/Quarn_SplitGroup.h"
#include "toolkit/splitting/Quarn_Splittable.h"
#include "toolkit/splitting/ToolkitSplittingTypes.h"

namespace {

constexpr int MapWidth = 2048;
constexpr int MapHeight = 1024;

struct Alpha {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> data;
};

enum class MapKind {
    Islands,  ///< floating islands above the ground, and the crumbs that holes leave: 18 islands
    Ground,   ///< hills, caves and craters only, crumbs cleared: one island
    Canyons,  ///< the ground cut by 7 canyons into 8 islands, crumbs cleared
};

// Coverage from a signed distance in pixels (positive inside): a one-pixel soft rim like a
// filtered sprite edge.
std::uint8_t Coverage(float inside) { return std::uint8_t(std::clamp(inside + 0.5f, 0.0f, 1.0f) * 255.0f + 0.5f); }

float Ground(float x, int height) {
    return height * (0.5f + 0.2f * (0.6f * std::sin(x * 0.005f) + 0.3f * std::sin(x * 0.021f + 1.0f) +
                                    0.1f * std::sin(x * 0.09f)));
}

// Clears every island but the `keep` largest.
void KeepLargestIslands(Alpha& alpha, std::size_t keep) {
    std::vector<std::unique_ptr<Quarn_SplitGroup>> groups;
    Quarn_Splittable::FindGroups(alpha.data.data(), 1, alpha.width, alpha.height, 0.5f, [&groups] {
        groups.push_back(std::make_unique<Quarn_SplitGroup>());
        return groups.back().get();
    });
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a->Count > b->Count; });
    for (std::size_t g = keep; g < groups.size(); ++g)
        for (std::int32_t index : groups[g]->Indices) alpha.data[std::size_t(index)] = 0;
    Quarn_Splittable::ResetStatics();
}

// The map the benchmarks share (and a peer should measure too): hills, 80 caves and craters cut
// out of them, and, for MapKind::Islands, 8 floating islands of 2,000 to 9,000 pixels.
Alpha MakeMap(MapKind kind, int width = MapWidth, int height = MapHeight) {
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
    if (kind == MapKind::Islands)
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
            if (kind == MapKind::Canyons)
                for (int k = 1; k < 8; ++k) inside = std::min(inside, std::abs(x - k * width / 8.0f) - 4.0f);
            alpha.data[std::size_t(x) + std::size_t(y) * width] = Coverage(inside);
        }
    }
    if (kind == MapKind::Ground) KeepLargestIslands(alpha, 1);
    if (kind == MapKind::Canyons) KeepLargestIslands(alpha, 8);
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

// Detection as UpdateSplit runs it, stopping before the builder's end so that the map stays whole.
void BM_IslandDetection(benchmark::State& state) {
    Setup();
    const Alpha map = MakeMap(MapKind::Islands);
    Quarn_Splittable* splittable = MakeObject(map);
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
    Teardown();
}
BENCHMARK(BM_IslandDetection)->Unit(benchmark::kMillisecond);

// The whole UpdateSplit on a map that stays one island: detection and nothing else.
void BM_UpdateSplitOneIsland(benchmark::State& state) {
    Setup();
    const Alpha map = MakeMap(MapKind::Ground);
    Quarn_Splittable* splittable = MakeObject(map);
    splittable->DetectIslands();
    if (Quarn_SplitBuilder::Groups.size() != 1) {
        state.SkipWithError("the ground map is not a single island");
        Teardown();
        return;
    }
    for (auto _ : state) splittable->UpdateSplit();
    state.counters["pixels"] = benchmark::Counter(double(map.data.size()) * state.iterations(),
                                                    benchmark::Counter::kIsRate);
    Teardown();
}
BENCHMARK(BM_UpdateSplitOneIsland)->Unit(benchmark::kMillisecond);

// ---- classification beside a plain vectorised kernel over the same bytes ------------------

void BM_ClassifyPass(benchmark::State& state) {
    const Alpha map = MakeMap(MapKind::Islands);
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
    const Alpha map = MakeMap(MapKind::Islands);
    for (auto _ : state) benchmark::DoNotOptimize(CountAtLeast(map.data.data(), map.data.size(), 128));
    state.SetBytesProcessed(std::int64_t(map.data.size()) * state.iterations());
}
BENCHMARK(BM_ThresholdCountKernel)->Unit(benchmark::kMicrosecond);

// ---- a whole split ------------------------------------------------------------------------

// The map cut into 8 islands, split into the existing object and 7 clones with their crops.
void BM_SplitIntoEightIslands(benchmark::State& state) {
    Setup();
    const Alpha map = MakeMap(MapKind::Canyons);
    std::size_t pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Teardown();
        Quarn_Splittable* splittable = MakeObject(map);
        state.ResumeTiming();
        splittable->UpdateSplit();
        state.PauseTiming();
        pieces = engine::Scene::active().findComponents<Quarn_Destructible>().size();
        state.ResumeTiming();
    }
    if (pieces != 8) state.SkipWithError("the canyon map did not split into 8 pieces");
    state.counters["pieces"] = double(pieces);
    Teardown();
}
BENCHMARK(BM_SplitIntoEightIslands)->Unit(benchmark::kMillisecond);

// ---- peer: OpenCV connected components --------------------------------------------------
// The OpenCV peer goes here: cv::connectedComponents with 4-connectivity (single thread) on
// MakeMap(MapKind::Islands) thresholded at 128, to be read beside BM_IslandDetection.

}  // namespace

BENCHMARK_MAIN();
