#pragma once
// The music toggle button: switch "pref_music", player object "MusicBackground".
#include "game/audio/AudioToggleButton.h"
#include "game/audio/AudioSwitches.h"

class MusicButton : public AudioToggleButton {
protected:
    std::string_view switchKey() const override { return AudioSwitches::MusicKey; }
    std::string_view playerObject() const override { return "MusicBackground"; }
};
