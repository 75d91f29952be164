#pragma once
// An unordered pair of colliders, keyed by their instance ids (never reused), for contact
// bookkeeping that must survive the colliders themselves.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

struct ColliderPair {
    std::uint64_t low = 0;
    std::uint64_t high = 0;

    ColliderPair() = default;
    ColliderPair(std::uint64_t a, std::uint64_t b) : low(a < b ? a : b), high(a < b ? b : a) {}
    bool operator==(const ColliderPair&) const = default;
};

struct ColliderPairHash {
    std::size_t operator()(const ColliderPair& p) const {
        return std::hash<std::uint64_t>()(p.low * 0x9E3779B97F4A7C15ull ^ p.high);
    }
};

}  // namespace engine
