#pragma once
// A screen-space canvas: the root of an interface hierarchy laid out in canvas units against a
// reference resolution (default 1280 x 720, landscape). The canvas scales with the window: one
// canvas unit is scaleFactor() window coordinates, blending the width ratio and the height ratio
// logarithmically by `match` (0 follows the width, 1 the height). Canvas coordinates have the
// origin at the bottom-left corner and y up.
//
// Objects below the canvas carry UiRect (layout) and graphics (UiImage, UiText); they are drawn
// depth first in child order, so later siblings cover earlier ones. Canvases draw in increasing
// sortingOrder, over the world. The first canvas to tick in a frame hands the pointer to the
// interface (UiEvents).
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"

namespace engine {

template <class T>
class TypeBuilder;
class DrawBatcher;

class Canvas : public Component {
public:
    float referenceWidth = 1280.0f;   ///< (saved)
    float referenceHeight = 720.0f;   ///< (saved)
    float match = 0.5f;               ///< 0 = width, 1 = height (saved)
    int sortingOrder = 0;             ///< higher draws later, on top (saved)

    static void describe(TypeBuilder<Canvas>& t);

    /// Window coordinates per canvas unit for the current window size.
    float scaleFactor() const;
    /// The canvas size in canvas units (the window size divided by scaleFactor()).
    Vec2 size() const;
    /// (0, 0, size).
    RectF rect() const;
    /// Window point (origin bottom-left, y up) to canvas point, and back.
    Vec2 screenToCanvas(Vec2 screen) const;
    Vec2 canvasToScreen(Vec2 canvas) const;
    /// True for a canvas with no canvas above it.
    bool isRoot() const;

    /// On root canvases in drawing order (sorting order, then creation).
    static std::vector<Canvas*> all();
    /// Draws every root canvas (vertices in window coordinates).
    static void drawAll(DrawBatcher& batcher);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnTick() override;
};

}  // namespace engine
