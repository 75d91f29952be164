#pragma once
// Draws each frame of the running scene: every camera in depth order (its background, then the
// on drawables of its layers in draw order), the debug lines with the main camera, the
// screen-space canvases; after the interface pass the immediate-mode interface, then the frame is
// presented. With the null device only the per-frame lists are dropped.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Camera;
class Drawable;
class Material;

class Renderer {
public:
    /// Sets FrameLoop::hooks().draw to drawFrame and hooks().afterInterfacePass to finishFrame.
    static void installHooks();
    /// The scene, the debug lines and the canvases.
    static void drawFrame();
    /// The immediate-mode interface, then Display::present().
    static void finishFrame();
    /// Sends the pictures of the running scene's sprite renderers and interface images to the
    /// device now (right after a scene loads), so that the first frame does not upload them.
    /// Nothing with the null device.
    static void uploadSceneTextures();

    /// The on drawables of the running scene that the camera draws, in draw order: sorting order,
    /// then depth (larger z first), then creation order.
    static std::vector<Drawable*> drawOrder(const Camera& camera);
    /// "Sprites-Default", looked up once and kept while it lives.
    static Material* defaultMaterial();
    /// Maps window coordinates (origin bottom-left, y up) to clip space for the current display.
    static Mat4 screenProjection();

    struct FrameInfo {
        int drawables = 0;  ///< drawables handed to the batcher
        int draws = 0;      ///< device draws issued by drawFrame and finishFrame
    };
    /// Figures of the last frame drawn with a real device.
    static const FrameInfo& lastFrame();
};

}  // namespace engine
