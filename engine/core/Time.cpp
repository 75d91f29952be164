/*
 * Keeps the static frame clocks: beginFrame stores the clamped real step and adds it up, scaled
 * and unscaled, while deltaTime derives its answer on each call.
 */
#include "engine/core/Time.h"

namespace engine {

float Time::deltaTime() { return inPhysicsTick_ ? fixedDelta_ : unscaledDelta_ * timeScale_; }

void Time::beginFrame(float unscaledSeconds) {
    unscaledDelta_ = unscaledSeconds < 0 ? 0 : unscaledSeconds;
    time_ += static_cast<double>(unscaledDelta_) * timeScale_;
    unscaledTime_ += unscaledDelta_;
    ++frameCount_;
}

void Time::reset() {
    unscaledDelta_ = 0.0f;
    timeScale_ = 1.0f;
    time_ = 0.0;
    unscaledTime_ = 0.0f;
    frameCount_ = 0;
    inPhysicsTick_ = false;
}

}  // namespace engine
