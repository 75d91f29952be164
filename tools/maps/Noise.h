#pragma once
// Seeded, platform-independent randomness for the map generator: a 64-bit generator for feature
// placement and hashed value noise for textures. Nothing here uses the standard library's
// distributions, whose results differ between implementations.
#include <cstdint>

namespace mapgen {

/// splitmix64: the same seed gives the same sequence everywhere.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    /// Uniform in [0, 1).
    float uniform();
    /// Uniform in [lo, hi).
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

private:
    std::uint64_t state_;
};

/// A well-mixed 32-bit hash of an integer lattice point and a seed.
std::uint32_t Hash(int x, int y, std::uint32_t seed);
/// Hash(x, y, seed) as a float in [0, 1).
float Hash01(int x, int y, std::uint32_t seed);
/// Smoothly interpolated value noise in [0, 1) with one lattice cell per unit.
float ValueNoise(float x, float y, std::uint32_t seed);
/// Sum of `octaves` value noises, each at twice the frequency and half the weight; in [0, 1).
float Fbm(float x, float y, std::uint32_t seed, int octaves);

}  // namespace mapgen
