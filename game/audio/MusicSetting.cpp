/*
 * Ties the music slider to the shared slider code: one constant names the switch key and the
 * objects concerned, and both the start and each value change pass it on.
 */
#include "game/audio/MusicSetting.h"

#include "game/audio/AudioSlider.h"
#include "game/audio/AudioSwitches.h"

namespace {
const AudioSlider::Targets kTargets{AudioSwitches::MusicKey, "Music", "MusicBackground", "MusicButton/Button"};
}

void MusicSetting::describe(engine::TypeBuilder<MusicSetting>& t) {
    t.operation("SwitchMusic", &MusicSetting::SwitchMusic);
}

void MusicSetting::OnStart() { AudioSlider::Start(*this, musicSlider, musicButton, kTargets); }

void MusicSetting::SwitchMusic() { AudioSlider::Changed(*this, musicSlider.get(), musicButton.get(), kTargets); }
