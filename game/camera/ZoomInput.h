#pragma once
// Zoom requests from devices the engine's input does not report: mouse wheel notches and the
// two-finger pinch. An SDL event watch collects them between frames; the view takes them once a
// frame. Steps are signed: positive zooms in (smaller view), negative zooms out.

class ZoomInput {
public:
    /// Wheel notches and pinch spread beyond this many steps per frame are dropped.
    static constexpr float MaxPendingSteps = 20.0f;
    /// Zoom steps per unit of pinch spread (SDL gives the change of the fingers' mean distance
    /// as a fraction of the touch surface's diagonal).
    static constexpr float StepsPerPinchUnit = 25.0f;

    /// Starts watching SDL's events (again after SDL's events were shut down; never twice).
    static void install();
    /// Adds wheel notches (positive: away from the user, zoom in).
    static void addWheel(float notches);
    /// Adds a pinch's change of finger spread (positive: fingers apart, zoom in).
    static void addPinch(float spread);
    /// The steps gathered since the last call; clears them.
    static float take();
    /// True when a pinch moved this frame (gathered and not yet taken, or taken this frame): the
    /// one-finger drags then start again from the pointer.
    static bool pinching();
    /// Drops everything gathered (tests, scene starts).
    static void clear();

private:
    static inline float pending_ = 0.0f;
    static inline bool pinched_ = false;
    static inline long long pinchFrame_ = -1;
};
