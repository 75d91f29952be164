#pragma once
// Static colliders of one object share a static body per square cell of the object's space.
// Box2D walks every body several times in each step, and a body per terrain block (a thousand on
// a large map) made that walk cost more than the rest of a quiet step; one body for all of them
// would make each new contact's duplicate search walk every contact of the terrain.
#include <cstddef>
#include <cstdint>

class b2Body;

namespace engine {

/// Side of a cell in the object's units: two by two 32-pixel terrain blocks at 100 pixels a unit.
/// Larger cells made the bodies' contact lists, which Box2D walks for every new contact, long
/// enough to slow landings down (measured with 1.28 and 2.56).
inline constexpr float kStaticCellSize = 0.64f;

struct StaticCellKey {
    std::uint64_t object = 0;  ///< instance id of the object whose colliders share the body
    std::int32_t x = 0, y = 0;
    bool operator==(const StaticCellKey&) const = default;
};

struct StaticCellHash {
    std::size_t operator()(const StaticCellKey& k) const noexcept {
        std::uint64_t h = k.object * 0x9E3779B97F4A7C15ull;
        h ^= (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.x)) << 32 | static_cast<std::uint32_t>(k.y)) +
             0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
        return static_cast<std::size_t>(h);
    }
};

struct StaticCell {
    b2Body* body = nullptr;
    StaticCellKey key;
    int users = 0;  ///< colliders whose fixtures it carries
};

}  // namespace engine
