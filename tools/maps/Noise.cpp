/*
 * Two independent sources of repeatable randomness. Rng steps a 64-bit state, so its results
 * depend on call order. The noise functions keep no state: Fbm sums ValueNoise octaves, which
 * blend Hash01 values at the four surrounding lattice points, so any point can be evaluated in any
 * order.
 */
#include "Noise.h"

#include <cmath>

namespace mapgen {

std::uint64_t Rng::next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// The shift keeps 24 bits, which a float holds exactly, so the largest result is 1 - 2^-24 and
// rounding can't produce 1.
float Rng::uniform() { return static_cast<float>(next() >> 40) / static_cast<float>(1u << 24); }

std::uint32_t Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x27d4eb2du ^ static_cast<std::uint32_t>(x) * 0x85ebca6bu ^
                      static_cast<std::uint32_t>(y) * 0xc2b2ae35u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

float Hash01(int x, int y, std::uint32_t seed) { return static_cast<float>(Hash(x, y, seed) >> 8) / 16777216.0f; }

float ValueNoise(float x, float y, std::uint32_t seed) {
    // Floor, not truncation, keeps the fraction in range below zero: x = -0.25 gives cell -1 and
    // tx = 0.75.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    const float a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
    const float c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
    const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float Fbm(float x, float y, std::uint32_t seed, int octaves) {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Each octave gets its own seed; otherwise all octaves would read the same lattice value
        // at the origin.
        sum += weight * ValueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 1013u);
        total += weight;
        x *= 2.0f;
        y *= 2.0f;
        weight *= 0.5f;
    }
    // Dividing by the weights used restores the full range: three octaves total 0.875. Zero or
    // negative octaves give 0.
    return total > 0.0f ? sum / total : 0.0f;
}

}  // namespace mapgen
