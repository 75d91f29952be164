#pragma once
// Keyboard and game-controller use of a menu scene: the arrow keys, W/A/S/D, the D-pad or the left
// stick move a visible focus between the scene's buttons; Enter (or the controller's A button, or
// Space) clicks the focused button; Escape (or a phone's back key) clicks the back button. The
// first navigation input only shows the focus, on firstSelected; a pointer press hides it again,
// so touch and mouse users never see it. Buttons that are hidden or not interactable are skipped.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRect.h"

class MenuNavigation : public engine::Component {
public:
    enum class Direction { Left, Right, Up, Down };

    /// Focused by the first navigation input (saved; empty: the first button of the scene).
    engine::Ref<engine::UiButton> firstSelected;
    /// Clicked by Escape or the back key (saved; empty: those keys do nothing, as on the home scene).
    engine::Ref<engine::UiButton> backButton;
    /// Placed around the focused button; its object is hidden while nothing has focus (saved).
    engine::Ref<engine::UiRect> focusFrame;
    /// Canvas units the frame reaches beyond the button on each side (saved).
    float focusPadding = 10.0f;

    static void describe(engine::TypeBuilder<MenuNavigation>& t);

    /// The focused button; nullptr when nothing has focus.
    engine::UiButton* focused() const;
    /// Gives the focus to a button (nullptr clears it) and places the frame.
    void Focus(engine::UiButton* button);
    /// Moves the focus to the nearest button in that direction (no focus yet: to firstSelected).
    /// Stays when no button lies that way.
    void Move(Direction direction);
    /// Clicks the focused button (no focus yet: shows it on firstSelected instead).
    void Press();
    /// Clicks the back button when there is one.
    void Back();
    /// The buttons the focus can reach: on, shown, interactable, with a layout rectangle.
    std::vector<engine::UiButton*> Reachable() const;

protected:
    void OnStart() override;
    /// Reads this frame's keys, buttons and axes.
    void OnTick() override;
    /// Keeps the frame on the focused button after every tick has moved things.
    void OnLateTick() override;

private:
    bool usable(const engine::UiButton* button) const;
    engine::UiButton* startButton() const;
    void placeFrame();

    engine::Ref<engine::UiButton> focused_;
    float lastHorizontal_ = 0.0f;
    float lastVertical_ = 0.0f;
    float lastConfirm_ = 0.0f;
};
