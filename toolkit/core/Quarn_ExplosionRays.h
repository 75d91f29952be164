#pragma once
// The ray pattern shared by explosion damage and force: ray i of `samples` leaves `origin` in the
// direction (sin θ, cos θ), θ = i × 360 / samples degrees (ray 0 along +Y, clockwise), cast up to
// `radius` with no layer filter, so the first collider met ends it whatever its layer.
#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

/// Calls onHit(direction, hit) for each ray that hits something, in ray order.
template <class OnHit>
void Quarn_CastExplosionRays(engine::Vec2 origin, std::int32_t samples, float radius, OnHit&& onHit) {
    for (std::int32_t i = 0; i < samples; ++i) {
        const float angle = glm::radians(static_cast<float>(i) * 360.0f / static_cast<float>(samples));
        const engine::Vec2 direction(std::sin(angle), std::cos(angle));
        const engine::RayHit hit = engine::Physics::castRay(origin, direction, radius);
        if (hit) onHit(direction, hit);
    }
}
