#pragma once
// Base of interface elements the pointer operates (buttons, sliders): whether they respond, and
// the colours their target graphic is tinted with in each state. UiEvents calls the pointer
// hooks; positions are window coordinates (origin bottom-left).
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

template <class T>
class TypeBuilder;

class UiSelectable : public Component {
public:
    bool interactable = true;                          ///< responds to the pointer (saved)
    Ref<UiGraphic> targetGraphic;                      ///< tinted by state; empty: the graphic on this object (saved)
    Color normalColor = Color::white();                ///< (saved)
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};     ///< (saved)
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};    ///< (saved)

    static void describe(TypeBuilder<UiSelectable>& t);

    /// Held down by the pointer now.
    bool isPressed() const { return pressed_; }
    void setInteractable(bool on);

    virtual void pointerPressed(Vec2 screen);
    virtual void pointerDragged(Vec2 screen) {}
    /// inside: the pointer is still over this element.
    virtual void pointerReleased(Vec2 screen, bool inside);

protected:
    void OnStart() override { refreshTint(); }
    void OnDisabled() override;
    /// Sets the target graphic's tint for the current state.
    void refreshTint();
    UiGraphic* graphic() const;

    bool pressed_ = false;
};

}  // namespace engine
