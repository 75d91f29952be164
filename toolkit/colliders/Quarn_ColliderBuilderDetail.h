#pragma once
// Small geometry shared by the two halves of Quarn_ColliderBuilder (the cell-by-cell steps and
// the bit-row trace): both must compare and normalise points with the very same arithmetic, so
// that their outlines agree bit for bit.
#include <cmath>

#include "engine/core/Math.h"

namespace quarn_outline {

// Squared distance below which two positions count as the same point.
constexpr float kSamePointSq = 9.99999944e-11f;
// Squared difference below which two steps count as the same step when welding.
constexpr float kSameStepSq = 0.01f;
// Vectors this short have no direction.
constexpr float kNormaliseEpsilon = 0.00001f;
constexpr float kThreshold = 0.5f;

inline float LengthSq(engine::Vec2 v) { return v.x * v.x + v.y * v.y; }

inline engine::Vec2 Normalised(engine::Vec2 v) {
    float length = std::sqrt(LengthSq(v));
    return length > kNormaliseEpsilon ? v / length : engine::Vec2(0, 0);
}

inline bool SamePosition(engine::Vec2 a, engine::Vec2 b) { return LengthSq(b - a) < kSamePointSq; }

}  // namespace quarn_outline
