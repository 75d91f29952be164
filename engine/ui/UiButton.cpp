/*
 * Turns pointer events into runs of the button's bindings. The base class handles each event
 * first, then the press or release bindings run, and a release inside the button goes on to the
 * click bindings and listeners.
 */
#include "engine/ui/UiButton.h"

#include "engine/data/TypeRegistry.h"

namespace engine {

void UiButton::describe(TypeBuilder<UiButton>& t) {
    t.field("onClick", &UiButton::onClick);
    t.field("onPress", &UiButton::onPress);
    t.field("onRelease", &UiButton::onRelease);
}

void UiButton::click() {
    // Copies: an operation may change this button's bindings or listeners.
    const std::vector<UiBinding> bindings = onClick;
    for (const UiBinding& b : bindings) b.invoke();
    // Copied only after the bindings have run, so a listener added by one of them is called for
    // this same click.
    const auto listeners = listeners_;
    for (const auto& l : listeners)
        if (l) l();
}

void UiButton::press() {
    const std::vector<UiBinding> bindings = onPress;
    for (const UiBinding& b : bindings) b.invoke();
}

void UiButton::release() {
    const std::vector<UiBinding> bindings = onRelease;
    for (const UiBinding& b : bindings) b.invoke();
}

void UiButton::pointerPressed(Vec2 screen) {
    UiSelectable::pointerPressed(screen);
    press();
}

void UiButton::pointerReleased(Vec2 screen, bool inside) {
    UiSelectable::pointerReleased(screen, inside);
    release();
    if (inside) click();
}

}  // namespace engine
