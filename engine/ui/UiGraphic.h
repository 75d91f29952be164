#pragma once
// Base of interface elements that draw (images, texts): a colour, whether the element catches
// the pointer, and a tint set by the selectable (button, slider) that drives it. Laid out by the
// UiRect on the same object (an element without one fills its parent).
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"

namespace engine {

template <class T>
class TypeBuilder;
class Canvas;
class DrawBatcher;
class UiRect;

/// What an element draws into: vertices go in window coordinates (origin bottom-left).
struct UiDrawContext {
    DrawBatcher& batcher;
    const Canvas& canvas;
    float scale = 1.0f;       ///< window coordinates per canvas unit
    float pixelScale = 1.0f;  ///< drawable pixels per window coordinate
    /// A canvas point in window coordinates.
    Vec2 toScreen(Vec2 p) const { return p * scale; }
};

class UiGraphic : public Component {
public:
    Color color = Color::white();  ///< (saved)
    bool raycastTarget = true;     ///< catches the pointer, hiding what lies below (saved)

    static void describe(TypeBuilder<UiGraphic>& t);

    /// Multiplies `color` when drawn (buttons and sliders show their state with it; not saved).
    void setTint(const Color& tint) { tint_ = tint; }
    const Color& tint() const { return tint_; }
    /// color × tint.
    Color drawnColor() const;

    /// The layout rectangle on this object, or nullptr.
    UiRect* uiRect() const;
    /// Adds this element's geometry for its rectangle (canvas units).
    virtual void drawUi(UiDrawContext& context, const RectF& rect) = 0;

private:
    Color tint_ = Color::white();
};

}  // namespace engine
