/*
 * Derives one of three tints from `interactable` and `pressed_` and hands it to a graphic. The
 * methods that change either flag refresh the tint themselves; code that writes the public
 * `interactable` field directly leaves the old tint until the next refresh.
 */
#include "engine/ui/UiSelectable.h"

#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void UiSelectable::describe(TypeBuilder<UiSelectable>& t) {
    t.field("interactable", &UiSelectable::interactable);
    t.field("targetGraphic", &UiSelectable::targetGraphic);
    t.field("normalColor", &UiSelectable::normalColor);
    t.field("pressedColor", &UiSelectable::pressedColor);
    t.field("disabledColor", &UiSelectable::disabledColor);
}

UiGraphic* UiSelectable::graphic() const {
    if (UiGraphic* g = targetGraphic.get()) return g;
    return getComponent<UiGraphic>();
}

void UiSelectable::refreshTint() {
    // Disabled outranks pressed, whatever `pressed_` holds.
    if (UiGraphic* g = graphic()) g->setTint(!interactable ? disabledColor : pressed_ ? pressedColor : normalColor);
}

void UiSelectable::setInteractable(bool on) {
    interactable = on;
    if (!on) pressed_ = false;
    refreshTint();
}

void UiSelectable::pointerPressed(Vec2) {
    pressed_ = true;
    refreshTint();
}

void UiSelectable::pointerReleased(Vec2, bool) {
    pressed_ = false;
    refreshTint();
}

// Clearing the press here keeps it from outlasting the disabling.
void UiSelectable::OnDisabled() {
    pressed_ = false;
    refreshTint();
}

}  // namespace engine
