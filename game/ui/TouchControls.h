#pragma once
// Hides the on-screen movement buttons while the player uses a keyboard or a game controller and
// shows them again at the next touch or click, so that they do not cover the field for nothing.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/TypeRegistry.h"

class TouchControls : public engine::Component {
public:
    /// Paths, below this object, of the buttons to hide ("WalkLeft", ...) (saved).
    std::vector<std::string> Buttons;

    static void describe(engine::TypeBuilder<TouchControls>& t);

    /// True while the buttons are shown.
    bool Shown() const { return shown_; }

protected:
    void OnTick() override;

private:
    void Show(bool shown);
    bool shown_ = true;
    bool warned_ = false;
};
