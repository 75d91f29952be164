#pragma once
// Hands the primary pointer to the interface once per frame (at the first canvas tick, or at the
// first query of the frame, whichever comes first): the topmost graphic under the
// pointer that catches it (raycastTarget) decides; the nearest selectable (button, slider) at or
// above that graphic's object is pressed when the pointer goes down, dragged while it is held and
// released when it goes up (with whether the pointer is still over it). Graphics that catch the
// pointer but belong to no selectable just hide what is below them.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Canvas;
class UiGraphic;
class UiSelectable;

class UiEvents {
public:
    struct Element {
        UiGraphic* graphic = nullptr;
        RectF rect;  ///< canvas units
    };
    /// The on graphics of a canvas in drawing order (depth first, children in order).
    static std::vector<Element> elements(const Canvas& canvas);

    /// Dispatches this frame's pointer; later calls in the same frame do nothing.
    static void process();
    /// The topmost on graphic catching the pointer at a window point (origin bottom-left).
    static UiGraphic* hit(Vec2 screen);
    /// The selectable a graphic belongs to (nullptr when none, or when it is not interactable).
    static UiSelectable* selectableFor(const UiGraphic& graphic);
    /// True when the pointer is over a graphic catching it this frame, or pressing a selectable
    /// (dispatches this frame's pointer first if that has not happened yet).
    static bool pointerOverInterface();
    /// The selectable held down now (nullptr when none); dispatches first like pointerOverInterface().
    static UiSelectable* pressed();
    /// Forgets the pressed element and the frame mark (tests).
    static void reset();
};

}  // namespace engine
