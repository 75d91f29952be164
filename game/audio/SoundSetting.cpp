/*
 * Ties the sound-effect slider to the shared slider code, with one constant naming its switch key
 * and objects for both the start and each value change.
 */
#include "game/audio/SoundSetting.h"

#include "game/audio/AudioSlider.h"
#include "game/audio/AudioSwitches.h"

namespace {
const AudioSlider::Targets kTargets{AudioSwitches::SoundKey, "Sound", "SoundController", "SoundButton/Button"};
}

void SoundSetting::describe(engine::TypeBuilder<SoundSetting>& t) {
    t.operation("SwitchSound", &SoundSetting::SwitchSound);
}

void SoundSetting::OnStart() { AudioSlider::Start(*this, soundSlider, soundButton, kTargets); }

void SoundSetting::SwitchSound() { AudioSlider::Changed(*this, soundSlider.get(), soundButton.get(), kTargets); }
