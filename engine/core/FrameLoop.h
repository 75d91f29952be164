#pragma once
// One frame of the running scene, in the fixed order: input → physics ticks at 0.02 s (components'
// physics ticks, step, contacts) → first-tick hooks → frame ticks → timed sequences → late ticks →
// end-of-frame destruction and scene switch → before-render hooks and drawing → interface pass.
// Layers above the core plug their work in through the hooks.
#include <functional>

namespace engine {

struct FrameHooks {
    std::function<void()> input;                      ///< poll devices, update pointer and axes
    std::function<void(float)> physicsStep;           ///< step the world by the fixed step, deliver contacts
    std::function<void()> draw;                       ///< draw the scene
    std::function<void()> afterInterfacePass;         ///< present the frame
};

class FrameLoop {
public:
    static FrameHooks& hooks();
    /// Runs one frame lasting this many real seconds.
    static void runFrame(float unscaledSeconds);
    /// Physics ticks run per frame at most (the rest of a long frame is dropped).
    static constexpr int kMaxPhysicsTicksPerFrame = 8;
    static void reset();
};

}  // namespace engine
