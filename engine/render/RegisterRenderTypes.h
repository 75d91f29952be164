#pragma once
// Registers the render and interface component types (SpriteRenderer, MeshRenderer,
// ParticleEmitter, Camera, Canvas, UiRect, UiImage, UiText, UiButton, UiSlider, UiPanel and their
// abstract bases), the asset loaders for Texture, Sprite, Material and Mesh, and the animator's
// frame sink that shows animation frames on sprite renderers. Calling it again is harmless.
namespace engine {

void registerRenderTypes();

}  // namespace engine
