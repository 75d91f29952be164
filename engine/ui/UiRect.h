#pragma once
// The layout rectangle of an interface element, relative to its parent's rectangle (the nearest
// UiRect above it, or the canvas): the anchors pick a box inside the parent (fractions 0..1);
// `size` is added to that box's size; `position` moves the pivot away from the anchors' point;
// the pivot (fractions of the element's own size) is the point that `position` places.
// With anchorMin = anchorMax the element has exactly `size` and sits at the anchor point plus
// `position`; with anchors (0, 0)-(1, 1) and size (0, 0) it fills its parent. Canvas units.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace engine {

template <class T>
class TypeBuilder;
class Canvas;

class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};  ///< (saved)
    Vec2 anchorMax{0.5f, 0.5f};  ///< (saved)
    Vec2 pivot{0.5f, 0.5f};      ///< (saved)
    Vec2 position{0.0f, 0.0f};   ///< pivot offset from the anchors' point (saved)
    Vec2 size{100.0f, 100.0f};   ///< added to the anchor box's size (saved)

    static void describe(TypeBuilder<UiRect>& t);

    /// This rectangle inside a parent rectangle.
    RectF rectIn(const RectF& parent) const;
    /// The parent's rectangle in canvas units (the canvas rectangle at the top).
    RectF parentRect() const;
    /// This rectangle in canvas units. A rectangle on the canvas's own object is the canvas.
    RectF rect() const;
    /// rect() in window coordinates (origin bottom-left, y up).
    RectF screenRect() const;
    /// The canvas this element belongs to (nearest above, or on its own object); nullptr when none.
    Canvas* canvas() const;
    /// True when a window point (origin bottom-left) lies inside screenRect().
    bool containsScreenPoint(Vec2 screen) const;

    /// The pivot's canvas point; setting it changes `position` only.
    Vec2 pivotPoint() const;
    void setPivotPoint(Vec2 canvasPoint);
    /// Makes the drawn size exactly `wanted` whatever the anchors.
    void setDrawnSize(Vec2 wanted);
};

}  // namespace engine
