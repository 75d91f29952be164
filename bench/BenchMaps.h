#pragma once
// Procedural alpha maps shared by the collider benchmarks, so that ours and a peer library trace
// exactly the same bytes: single 64 x 64 blocks of typical content and a whole 2048 x 1024 battle
// terrain (seed 12345). Row-major, one alpha byte per pixel, row 0 at the bottom.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace benchmaps {

/// A width x height alpha image; pixel (x, y) is data[x + y * width].
struct Alpha {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> data;
};

/// Coverage from a signed distance in pixels (positive inside): a one-pixel soft rim like a
/// filtered sprite edge.
inline std::uint8_t Coverage(float inside) {
    return std::uint8_t(std::clamp(inside + 0.5f, 0.0f, 1.0f) * 255.0f + 0.5f);
}

/// Height of the rolling ground at column x, around base and about scale high.
inline float Ground(float x, float base, float scale) {
    return base + scale * (0.55f * std::sin(x * 0.0061f) + 0.3f * std::sin(x * 0.023f + 1.3f) +
                           0.15f * std::sin(x * 0.071f + 0.4f));
}

/// Hills, a few overhanging caves and blast craters, as a battle map looks after some turns.
inline Alpha MakeTerrain(int width, int height) {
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

/// Content of a single block: the ground's surface, three overlapping caves, or fully solid.
enum class BlockKind { Surface, Cave, Solid };

/// Side of a single block in pixels.
constexpr int BlockSize = 64;

/// One BlockSize x BlockSize block of the given content.
inline Alpha MakeBlock(BlockKind kind) {
    constexpr int kSize = BlockSize;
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

}  // namespace benchmaps
