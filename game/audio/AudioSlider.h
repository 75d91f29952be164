#pragma once
// What the music and sound sliders share. At the start of the scene the slider on the object
// takes the stored switch value (before the toggle button is looked up, so this first change does
// not flip the button), then the toggle button is found by path. On every change the player
// object's source takes the slider's value as its volume (the long-lived player's object when no
// object of that name exists), the switch stores the value truncated to an integer, and the toggle
// button's picture follows the stored switch (it flips only when the switch turns on or off, so
// dragging does not make it flicker).
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiSlider.h"

class AudioSlider {
public:
    /// Names of what one slider works on.
    struct Targets {
        std::string_view switchKey;     ///< stored-settings key of the switch
        std::string_view sourceObject;  ///< object whose audio source follows the slider
        std::string_view playerObject;  ///< the long-lived player's object, used when sourceObject is missing
        std::string_view buttonPath;    ///< path of the toggle button's object
    };

    /// Before the first frame tick of `self`: fills `slider` and `button` and sets the value.
    static void Start(engine::Component& self, engine::Ref<engine::UiSlider>& slider,
                      engine::Ref<engine::SceneObject>& button, const Targets& targets);
    /// On a value change: volume, stored switch and the toggle button's picture.
    static void Changed(engine::Component& self, const engine::UiSlider* slider,
                        const engine::SceneObject* button, const Targets& targets);
};
