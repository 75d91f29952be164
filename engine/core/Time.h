#pragma once
// Frame time: scaled and unscaled durations, the time scale, the fixed physics step and the frame
// count. Inside a physics tick, deltaTime() is the fixed step.
namespace engine {

class Time {
public:
    /// Seconds of game time this frame (scaled; 0 while the time scale is 0).
    static float deltaTime();
    /// Real seconds this frame.
    static float unscaledDeltaTime() { return unscaledDelta_; }
    static float timeScale() { return timeScale_; }
    /// Negative values are clamped to 0.
    static void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    /// Fixed physics step in scaled seconds (0.02).
    static float fixedDeltaTime() { return fixedDelta_; }
    /// Scaled seconds since start.
    static float time() { return static_cast<float>(time_); }
    /// Scaled seconds since start in double precision (timed sequences compare against it).
    static double preciseTime() { return time_; }
    static float unscaledTime() { return unscaledTime_; }
    /// Frames begun since start (the first frame is 1).
    static long long frameCount() { return frameCount_; }
    static bool inPhysicsTick() { return inPhysicsTick_; }

    // Driven by the main loop.
    static void beginFrame(float unscaledSeconds);
    static void setInPhysicsTick(bool on) { inPhysicsTick_ = on; }
    static void reset();

private:
    static inline float unscaledDelta_ = 0.0f;
    static inline float timeScale_ = 1.0f;
    static inline float fixedDelta_ = 0.02f;
    static inline double time_ = 0.0;
    static inline float unscaledTime_ = 0.0f;
    static inline long long frameCount_ = 0;
    static inline bool inPhysicsTick_ = false;
};

}  // namespace engine
