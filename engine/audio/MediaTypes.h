#pragma once
// Registration of the input, sound and animation layers: component types and asset loaders, and
// the frame loop's input hook.
namespace engine {

/// Registers AudioSource and Animator and the loaders of AudioClip and AnimationClip assets.
/// Calling it again is harmless.
void registerMediaTypes();

/// Sets FrameLoop::hooks().input to run Input::beginFrame() and then Audio::update() with the
/// frame's real duration. `pump`, when given, runs first (the window's event pump).
void installMediaFrameHook(void (*pump)() = nullptr);

}  // namespace engine
