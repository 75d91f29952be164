/*
 * Shows or hides the listed buttons by the kind of input used last; OnTick picks the state and
 * Show applies it only on a change.
 */
#include "game/ui/TouchControls.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

void TouchControls::describe(engine::TypeBuilder<TouchControls>& t) { t.field("Buttons", &TouchControls::Buttons); }

void TouchControls::OnTick() {
    // A press wins over keys in the same frame.
    if (engine::Input::pointerDown()) Show(true);
    else if (engine::Input::keyOrPadInput()) Show(false);
}

void TouchControls::Show(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    for (const std::string& path : Buttons) {
        engine::SceneObject* button = object().findChild(path);
        if (!button) {
            if (!warned_) engine::Log::warning("TouchControls on '" + object().name() + "': no button at '" + path + "'");
            continue;
        }
        button->setActive(shown);
    }
    // Set after the first full pass, so each missing path is reported once.
    warned_ = true;
}
