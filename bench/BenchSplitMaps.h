#pragma once
// Procedural battle maps shared by the splitting benchmarks, so that ours and a peer library label
// exactly the same bytes: a 2048 x 1024 map of hills, 80 caves and craters (seed 777), with
// floating islands or canyons. Same layout as BenchMaps.h: row-major, row 0 at the bottom.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/BenchMaps.h"
#include "toolkit/splitting/Quarn_SplitGroup.h"
#include "toolkit/splitting/Quarn_Splittable.h"

namespace benchmaps {

/// Width of the split benchmarks' map in pixels.
constexpr int SplitMapWidth = 2048;
/// Height of the split benchmarks' map in pixels.
constexpr int SplitMapHeight = 1024;

/// What the split map holds besides the ground.
enum class MapKind {
    Islands,  ///< floating islands above the ground, and the crumbs that holes leave: 18 islands
    Ground,   ///< hills, caves and craters only, crumbs cleared: one island
    Canyons,  ///< the ground cut by 7 canyons into 8 islands, crumbs cleared
};

/// Height of the split map's ground at column x, for a map height pixels high.
inline float SplitGround(float x, int height) {
    return height * (0.5f + 0.2f * (0.6f * std::sin(x * 0.005f) + 0.3f * std::sin(x * 0.021f + 1.0f) +
                                    0.1f * std::sin(x * 0.09f)));
}

/// Clears every island but the `keep` largest; leaves the splitting statics reset.
inline void KeepLargestIslands(Alpha& alpha, std::size_t keep) {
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

/// Hills with 80 caves and craters cut out of them, and, for MapKind::Islands, 8 floating islands
/// of 2,000 to 9,000 pixels.
inline Alpha MakeSplitMap(MapKind kind, int width = SplitMapWidth, int height = SplitMapHeight) {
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
        holes.push_back({x, SplitGround(x, height) - next() * height * 0.45f, 10.0f + next() * 45.0f});
    }
    if (kind == MapKind::Islands)
        for (int i = 0; i < 8; ++i)
            islands.push_back({(i + 0.5f) * width / 8.0f, height * 0.85f + next() * height * 0.08f, 20.0f + next() * 30.0f});

    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float inside = SplitGround(float(x), height) - float(y);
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

}  // namespace benchmaps
