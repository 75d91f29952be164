#pragma once
// A button: pressing it (pointer down over it) runs its press bindings, letting go runs its
// release bindings, and letting go while still over it is a click, which runs its click bindings
// and click listeners. Bindings: UiBinding.h.
#include <functional>
#include <vector>

#include "engine/ui/UiBinding.h"
#include "engine/ui/UiSelectable.h"

namespace engine {

class UiButton : public UiSelectable {
public:
    std::vector<UiBinding> onClick;    ///< (saved)
    std::vector<UiBinding> onPress;    ///< (saved)
    std::vector<UiBinding> onRelease;  ///< (saved)

    static void describe(TypeBuilder<UiButton>& t);

    /// Runs the click bindings and listeners, as a click does (also when not interactable).
    void click();
    /// Runs the press (or release) bindings, as the pointer does.
    void press();
    void release();
    /// Called on every click after the bindings; not saved or cloned.
    void addClickListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

    void pointerPressed(Vec2 screen) override;
    void pointerReleased(Vec2 screen, bool inside) override;

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
