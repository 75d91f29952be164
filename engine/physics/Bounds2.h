#pragma once
// An axis-aligned rectangle in world units.
#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

struct Bounds2 {
    Vec2 min{0.0f, 0.0f};
    Vec2 max{0.0f, 0.0f};
    bool valid = false;  ///< false for the empty rectangle

    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
    bool contains(Vec2 p) const { return valid && p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    /// Grows to include p.
    void add(Vec2 p) {
        if (!valid) {
            min = max = p;
            valid = true;
            return;
        }
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    void add(const Bounds2& b) {
        if (!b.valid) return;
        add(b.min);
        add(b.max);
    }
};

}  // namespace engine
