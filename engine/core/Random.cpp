/*
 * Produces every random number from one shared 128-bit state. seed() fills that state, next()
 * advances it by one step, and the float and integer helpers each scale one next() result. The
 * same seed followed by the same calls therefore gives the same sequence.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {

// xoshiro128** with a splitmix64 seeder: small, fast and the same on every platform.
struct State {
    // A nonzero start lets next() work without a seed() call, giving the same sequence in each
    // run.
    std::uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};
};
State& state() {
    static State st;
    return st;
}
std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void Random::seed(std::uint64_t seed) {
    std::uint64_t z = seed;
    auto mix = [&z] {
        z += 0x9E3779B97F4A7C15ull;
        std::uint64_t r = z;
        r = (r ^ (r >> 30)) * 0xBF58476D1CE4E5B9ull;
        r = (r ^ (r >> 27)) * 0x94D049BB133111EBull;
        return r ^ (r >> 31);
    };
    const std::uint64_t a = mix(), b = mix();
    State& st = state();
    st.s[0] = static_cast<std::uint32_t>(a);
    st.s[1] = static_cast<std::uint32_t>(a >> 32);
    st.s[2] = static_cast<std::uint32_t>(b);
    st.s[3] = static_cast<std::uint32_t>(b >> 32);
    // An all-zero state would stay zero and return 0 forever.
    if ((st.s[0] | st.s[1] | st.s[2] | st.s[3]) == 0) st.s[0] = 1;
}

std::uint32_t Random::next() {
    std::uint32_t* s = state().s;
    const std::uint32_t result = rotl(s[1] * 5, 7) * 9;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 11);
    return result;
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps: 0 and 1 are both reachable.
    return static_cast<float>(next() >> 8) / 16777215.0f;
}

float Random::range(float min, float max) {
    if (max < min) return min;
    return min + (max - min) * value();
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    // Widening first avoids int overflow: the full int range gives a span of 4294967295.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Lemire's multiply-shift: unbiased enough for game use, no division.
    const std::uint64_t r = (static_cast<std::uint64_t>(next()) * span) >> 32;
    // For range(0, 10), a raw value of 0x80000000 is half of 2^32 and gives 5; r stays below span,
    // so max is never returned.
    return static_cast<int>(min + static_cast<std::int64_t>(r));
}

}  // namespace engine
