#pragma once
// World-space geometry for drawing: one outline loop or open chain of a collider.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;

struct ColliderOutline {
    const Collider* collider = nullptr;
    /// World points; `closed` says whether the chain returns to its start.
    std::vector<Vec2> points;
    bool closed = true;
    bool trigger = false;  ///< drawn differently by the debug view
};

}  // namespace engine
