#pragma once
// The seedable random generator (one per process, main thread only).
#include <cstdint>

namespace engine {

class Random {
public:
    static void seed(std::uint64_t seed);
    /// Uniform in [min, max], both ends possible (returns min when max < min).
    static float range(float min, float max);
    /// Uniform in [min, max): the upper end excluded (returns min when max <= min).
    static int range(int min, int max);
    /// Uniform in [0, 1], both ends possible.
    static float value();
    /// 32 raw random bits.
    static std::uint32_t next();
};

}  // namespace engine
