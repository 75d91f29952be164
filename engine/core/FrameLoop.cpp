/*
 * Runs one frame by calling the scene's passes and the installed hooks in a fixed order. Physics
 * advances in whole fixed steps taken from an accumulator, whose remainder carries over to the
 * next frame.
 */
#include "engine/core/FrameLoop.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
double accumulator = 0.0;
}

FrameHooks& FrameLoop::hooks() {
    static FrameHooks h;
    return h;
}

void FrameLoop::reset() { accumulator = 0.0; }

void FrameLoop::runFrame(float unscaledSeconds) {
    Scene& scene = Scene::active();
    FrameHooks& h = hooks();
    Time::beginFrame(unscaledSeconds);
    if (h.input) h.input();

    // Components enabled since the last frame get their first-tick hook before any physics tick.
    scene.runStarts();
    accumulator += static_cast<double>(unscaledSeconds) * Time::timeScale();
    const double step = Time::fixedDeltaTime();
    int ticks = 0;
    // The small tolerance lets a sum that rounding left just under one step still tick.
    while (accumulator + 1e-9 >= step && ticks < kMaxPhysicsTicksPerFrame) {
        Time::setInPhysicsTick(true);
        scene.runPhysicsTicks();
        if (h.physicsStep) h.physicsStep(static_cast<float>(step));
        Time::setInPhysicsTick(false);
        accumulator -= step;
        ++ticks;
    }
    // At a 0.02 s step, a 1 s frame runs 8 ticks, leaving 0.84 s that is dropped rather than
    // chased in later frames.
    if (ticks == kMaxPhysicsTicksPerFrame && accumulator > step) accumulator = 0.0;

    // Components that became ready during the physics ticks start before their first frame tick.
    scene.runStarts();
    scene.runTicks();
    scene.runSequences();
    scene.runLateTicks();
    scene.endOfFrame();
    scene.runBeforeRender();
    if (h.draw) h.draw();
    scene.runInterfacePass();
    if (h.afterInterfacePass) h.afterInterfacePass();
}

}  // namespace engine
