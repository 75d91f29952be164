#pragma once
// A set of scene-object layers: bit (1 << layer) for each included layer; -1 includes all.
#include <cstdint>

namespace engine {

struct LayerMask {
    std::int32_t value = -1;
    constexpr LayerMask() = default;
    constexpr LayerMask(std::int32_t v) : value(v) {}
    /// True when the layer (taken modulo 32) is in the set.
    constexpr bool contains(int layer) const {
        return (static_cast<std::uint32_t>(value) >> (static_cast<unsigned>(layer) & 31u)) & 1u;
    }
    static constexpr LayerMask all() { return LayerMask(-1); }
    static constexpr LayerMask none() { return LayerMask(0); }
    static constexpr LayerMask only(int layer) {
        return LayerMask(static_cast<std::int32_t>(1u << (static_cast<unsigned>(layer) & 31u)));
    }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace engine
