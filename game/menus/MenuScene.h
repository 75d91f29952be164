#pragma once
// What every menu controller does alike: the click sound of a button press, loading the next
// scene, and the "Scene loaded: <name>" line that tells logs and scripted runs where the menus are.
#include <string_view>

namespace engine {
class Component;
}

class MenuScene {
public:
    /// Plays "Button_Click" through the sound-effect player (nothing when there is none).
    static void Click();
    /// Asks the running scene of `self` to load `name` at the end of this frame.
    static void Load(const engine::Component& self, std::string_view name);
    /// Logs "Scene loaded: <name of the running scene>" at info level.
    static void Announce(const engine::Component& self);
};
