// needs: none
// The island check after a stamp on a 2048 x 1024 rough terrain: a 64-pixel-radius crater carved at
// another place every iteration, then the check that the splittable runs on "OnAlphaTexModified"
// with the crater's rectangle (ours) beside the whole-texture detection (whole) on the same image.
// The crater is carved into the alpha bytes directly, so only the check is timed; the pixels are
// put back (and announced) before the next crater. A second case carves a crater that cuts a piece
// off, where ours must fall back to the whole detection.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchScenes.h"
#include "bench/BenchSplitMaps.h"
#include "engine/render/Texture.h"
#include "toolkit/core/Quarn_Destructible.h"
#include "toolkit/core/Quarn_Rect.h"
#include "toolkit/splitting/Quarn_SplitBuilder.h"
#include "toolkit/splitting/Quarn_Splittable.h"

namespace {

using benchmaps::Alpha;
using Clock = std::chrono::steady_clock;
constexpr int kWidth = 2048, kHeight = 1024, kCraterRadius = 64;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

struct Rng {
    std::uint32_t state;
    float next() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    }
};

/// Rolling ground whose top is jittered by up to 6 pixels per column, with 400 pin holes below
/// it; crumbs cut off by the pins cleared, so that it is one island.
Alpha RoughTerrain() {
    Alpha a{kWidth, kHeight, std::vector<std::uint8_t>(std::size_t(kWidth) * kHeight)};
    Rng rng{777u};
    std::vector<float> top(kWidth);
    for (int x = 0; x < kWidth; ++x)
        top[x] = benchmaps::Ground(float(x), kHeight * 0.45f, kHeight * 0.2f) + (rng.next() * 12.0f - 6.0f);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) a.data[std::size_t(x) + std::size_t(y) * kWidth] = top[x] > y ? 255 : 0;
    for (int i = 0; i < 400; ++i) {
        const float px = rng.next() * kWidth;
        const float py = top[std::size_t(px)] - 8.0f - rng.next() * 200.0f, r = 1.5f + rng.next() * 2.0f;
        for (int y = int(py - r - 1); y <= int(py + r + 1); ++y)
            for (int x = int(px - r - 1); x <= int(px + r + 1); ++x)
                if (x >= 0 && y >= 0 && x < kWidth && y < kHeight && std::hypot(x - px, y - py) < r)
                    a.data[std::size_t(x) + std::size_t(y) * kWidth] = 0;
    }
    benchmaps::KeepLargestIslands(a, 1);
    return a;
}

/// The terrain object: its destructible's data and texture, and the pixels a crater took.
struct Terrain {
    Quarn_Splittable* splittable = nullptr;
    Quarn_Destructible* destructible = nullptr;
    std::vector<std::uint8_t> saved;
    Quarn_Rect rect{};

    explicit Terrain(const Alpha& map) {
        splittable = benchscenes::MakeSplitObject(map);
        destructible = splittable->getComponent<Quarn_Destructible>();
    }
    /// Clears the pixels of rect that `disc` marks (row by row) in both the data and the texture,
    /// keeping what was there in `saved` (carve), or writes `saved` back (disc unused).
    void Write(const std::vector<std::uint8_t>& disc, bool carve) {
        engine::Texture* tex = destructible->AlphaTex();
        std::uint8_t* texBytes = tex->bytes().data();
        std::uint8_t* data = destructible->AlphaData().data();
        std::size_t k = 0;
        for (int y = rect.YMin; y <= rect.YMax; ++y)
            for (int x = rect.XMin; x <= rect.XMax; ++x, ++k) {
                const std::size_t i = std::size_t(x) + std::size_t(y) * kWidth;
                if (carve) {
                    saved[k] = data[i];
                    if (disc[k]) data[i] = texBytes[i] = 0;
                } else {
                    data[i] = texBytes[i] = saved[k];
                }
            }
        tex->markRowsChanged(rect.YMin, rect.YMax);
    }
    /// Clears the disc of kCraterRadius around (cx, cy); rect becomes its clipped bounding box.
    void Carve(int cx, int cy) {
        rect = {std::max(cx - kCraterRadius, 0), std::min(cx + kCraterRadius, kWidth - 1), std::max(cy - kCraterRadius, 0),
                std::min(cy + kCraterRadius, kHeight - 1)};
        std::vector<std::uint8_t> disc;
        for (int y = rect.YMin; y <= rect.YMax; ++y)
            for (int x = rect.XMin; x <= rect.XMax; ++x)
                disc.push_back((x - cx) * (x - cx) + (y - cy) * (y - cy) < kCraterRadius * kCraterRadius);
        saved.assign(disc.size(), 0);
        Write(disc, true);
    }
    /// Puts the crater's pixels back.
    void Restore() { Write({}, false); }
    /// Islands of the terrain as the whole detection finds them (the split run is left open).
    std::size_t Islands() {
        splittable->DetectIslands();
        return Quarn_SplitBuilder::Groups.size();
    }
};

/// Crater centres along the ground (40 pixels under the surface, so that each crater breaks it)
/// that cut nothing off.
std::vector<std::pair<int, int>> HarmlessPlaces(Terrain& terrain) {
    std::vector<std::pair<int, int>> places;
    for (int k = 0; k < 16; ++k) {
        const int x = 100 + k * 123;
        const int y = int(benchmaps::Ground(float(x), kHeight * 0.45f, kHeight * 0.2f)) - 40;
        terrain.Carve(x, y);
        if (terrain.Islands() == 1) places.push_back({x, y});
        terrain.Restore();
    }
    return places;
}

// A crater at a different place every iteration that leaves one island: ours (iteration time)
// and the whole check on the same image.
void BM_CraterCheck(benchmark::State& state) {
    benchscenes::RegisterSplitTypes();
    const Alpha map = RoughTerrain();
    Terrain terrain(map);
    const auto places = HarmlessPlaces(terrain);
    if (places.size() < 2) {
        state.SkipWithError("fewer than two crater places leave the terrain whole");
        benchscenes::ResetSplitWorld();
        return;
    }
    terrain.splittable->CheckIslands();  // the check before any crater
    double oursMs = 0, wholeMs = 0;
    std::int64_t fallbacks = 0, n = 0;
    for (auto _ : state) {
        const auto& place = places[std::size_t(n) % places.size()];
        terrain.Carve(place.first, place.second);
        const std::int64_t wholeBefore = Quarn_Splittable::WholeChecks;
        auto t0 = Clock::now();
        terrain.splittable->OnAlphaTexModified(terrain.rect);
        const double ours = msSince(t0);
        fallbacks += Quarn_Splittable::WholeChecks - wholeBefore;
        t0 = Clock::now();
        terrain.splittable->UpdateSplit();
        wholeMs += msSince(t0);
        oursMs += ours;
        state.SetIterationTime(ours / 1000.0);
        terrain.Restore();
        terrain.splittable->OnAlphaTexModified(terrain.rect);
        ++n;
    }
    if (engine::Scene::active().findComponents<Quarn_Destructible>().size() != 1)
        state.SkipWithError("a crater split the terrain");
    state.counters["ours_ms"] = oursMs / double(n);
    state.counters["whole_ms"] = wholeMs / double(n);
    state.counters["whole_over_ours"] = wholeMs / std::max(oursMs, 1e-9);
    state.counters["fallbacks"] = double(fallbacks);
    state.counters["places"] = double(places.size());
    benchscenes::ResetSplitWorld();
    Quarn_Splittable::ResetStatics();
}
BENCHMARK(BM_CraterCheck)->UseManualTime()->Unit(benchmark::kMillisecond);

// A crater that cuts a piece off: a disc of radius 50, 150 pixels under the surface, is ringed by a
// 6-pixel moat except for a neck at its bottom, which the crater removes. Ours tries the labelling
// around the crater, then runs the whole detection; beside it the whole detection alone. Both stop before the
// split itself (as UpdateSplit would go on to split), so the terrain stays as it is.
void BM_CraterCutsPieceOff(benchmark::State& state) {
    benchscenes::RegisterSplitTypes();
    Alpha map = RoughTerrain();
    const int bx = 1000;
    const int by = int(benchmaps::Ground(float(bx), kHeight * 0.45f, kHeight * 0.2f)) - 150;
    for (int y = by - 60; y <= by + 60; ++y)
        for (int x = bx - 60; x <= bx + 60; ++x) {
            const float d = std::hypot(float(x - bx), float(y - by));
            const bool neck = y < by && std::abs(x - bx) < 16;
            if (d >= 50.0f && d < 56.0f && !neck) map.data[std::size_t(x) + std::size_t(y) * kWidth] = 0;
        }
    Terrain terrain(map);
    const int cx = bx, cy = by - 53 - kCraterRadius + 20;  // the crater's top 20 pixels cut the neck
    terrain.Carve(cx, cy);
    const std::size_t cut = terrain.Islands();
    terrain.Restore();
    if (cut != 2 || terrain.Islands() != 1) {
        state.SkipWithError("the crater does not cut exactly one piece off");
        benchscenes::ResetSplitWorld();
        return;
    }
    double oursMs = 0, wholeMs = 0;
    std::int64_t n = 0;
    for (auto _ : state) {
        terrain.Islands();  // known again: one island
        terrain.Carve(cx + int(n % 2), cy);
        auto t0 = Clock::now();
        if (terrain.splittable->KnownIslandCount(terrain.rect) < 0) terrain.splittable->DetectIslands();
        const double ours = msSince(t0);
        const std::size_t found = Quarn_SplitBuilder::Groups.size();
        t0 = Clock::now();
        terrain.splittable->DetectIslands();
        wholeMs += msSince(t0);
        oursMs += ours;
        state.SetIterationTime(ours / 1000.0);
        if (found != 2) state.SkipWithError("ours did not find the piece");
        terrain.Restore();
        ++n;
    }
    state.counters["ours_ms"] = oursMs / double(n);
    state.counters["whole_ms"] = wholeMs / double(n);
    state.counters["ours_over_whole"] = oursMs / std::max(wholeMs, 1e-9);
    benchscenes::ResetSplitWorld();
    Quarn_Splittable::ResetStatics();
}
BENCHMARK(BM_CraterCutsPieceOff)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
