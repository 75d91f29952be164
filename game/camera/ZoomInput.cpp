#include "game/camera/ZoomInput.h"

#include <algorithm>

#include <SDL.h>

#include "engine/core/Time.h"

namespace {

int watchEvent(void*, SDL_Event* event) {
    if (!event) return 1;
    if (event->type == SDL_MOUSEWHEEL) {
        float notches = event->wheel.preciseY;
        if (event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        ZoomInput::addWheel(notches);
    } else if (event->type == SDL_MULTIGESTURE && event->mgesture.numFingers >= 2) {
        ZoomInput::addPinch(event->mgesture.dDist);
    }
    return 1;
}

}  // namespace

void ZoomInput::install() {
    // Shutting SDL's events down drops every watch, so the watch is put back each time rather
    // than once; removing it first keeps it from being called twice per event.
    SDL_DelEventWatch(&watchEvent, nullptr);
    SDL_AddEventWatch(&watchEvent, nullptr);
}

void ZoomInput::addWheel(float notches) {
    pending_ = std::clamp(pending_ + notches, -MaxPendingSteps, MaxPendingSteps);
}

void ZoomInput::addPinch(float spread) {
    pending_ = std::clamp(pending_ + spread * StepsPerPinchUnit, -MaxPendingSteps, MaxPendingSteps);
    if (spread != 0.0f) pinched_ = true;
}

float ZoomInput::take() {
    const float steps = pending_;
    pending_ = 0.0f;
    if (pinched_) pinchFrame_ = engine::Time::frameCount();
    pinched_ = false;
    return steps;
}

bool ZoomInput::pinching() { return pinched_ || pinchFrame_ == engine::Time::frameCount(); }

void ZoomInput::clear() {
    pending_ = 0.0f;
    pinched_ = false;
    pinchFrame_ = -1;
}
