#pragma once
// The sound-effect toggle button: switch "pref_sound", player object "SoundController".
#include "game/audio/AudioToggleButton.h"
#include "game/audio/AudioSwitches.h"

class SoundButton : public AudioToggleButton {
protected:
    std::string_view switchKey() const override { return AudioSwitches::SoundKey; }
    std::string_view playerObject() const override { return "SoundController"; }
};
