#pragma once
// The keys under which the game plays its sounds. The scenes map each key to a clip in the
// players' lists; the build generates one clip per key at "sounds/<key>.wav".
#include <array>
#include <string>
#include <string_view>

struct SoundKeys {
    /// Every button press.
    static constexpr std::string_view ButtonClick = "Button_Click";
    /// Opening the pause panel.
    static constexpr std::string_view PauseClick = "Pause_Click";
    /// Closing the pause panel.
    static constexpr std::string_view ClosePopup = "Close_Popup";
    /// Game over, green team won.
    static constexpr std::string_view GreenWin = "Green_Win";
    /// Game over, blue team won.
    static constexpr std::string_view BlueWin = "Blue_Win";
    /// A character jumps.
    static constexpr std::string_view Jump = "Jump";
    /// A weapon is fired.
    static constexpr std::string_view Shot = "Shot";
    /// An explosion.
    static constexpr std::string_view Explosion = "Explosion";
    /// A character is hurt.
    static constexpr std::string_view Hit = "Hit";
    /// A new turn begins.
    static constexpr std::string_view Turn = "Turn";
    /// A character teleports.
    static constexpr std::string_view Teleport = "Teleport";
    /// A character is poisoned.
    static constexpr std::string_view Poison = "Poison";
    /// The looping background music of the menus.
    static constexpr std::string_view MenuMusic = "bg_menu";

    /// Every sound-effect key, in the order above.
    static constexpr std::array<std::string_view, 12> Effects = {ButtonClick, PauseClick, ClosePopup, GreenWin,
                                                                  BlueWin,     Jump,       Shot,       Explosion,
                                                                  Hit,         Turn,       Teleport,   Poison};

    /// Asset path of the generated clip for a key: "sounds/<key>.wav".
    static std::string AssetPath(std::string_view key) { return "sounds/" + std::string(key) + ".wav"; }
};
