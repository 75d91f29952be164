/*
 * Keeps one on/off mark in step with the stored switch, the player's volume and the picture. The
 * derived buttons supply the key and the object name, so the logic here serves both.
 */
#include "game/audio/AudioToggleButton.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "game/audio/AudioSwitches.h"
#include "game/audio/SoundKeys.h"
#include "game/audio/SpriteSwapper.h"
#include "game/audio/VantorSoundController.h"

void AudioToggleButton::describe(engine::TypeBuilder<AudioToggleButton>& t) {
    t.operation("Toggle", &AudioToggleButton::Toggle);
    t.operation("ToggleSprite", &AudioToggleButton::ToggleSprite);
}

void AudioToggleButton::swapPicture() {
    if (SpriteSwapper* s = m_spriteSwapper.get()) s->SwapSprite();
}

void AudioToggleButton::OnStart() {
    m_spriteSwapper = getComponent<SpriteSwapper>();
    m_on = AudioSwitches::Read(switchKey()) == 1;
    // A single swap is enough because the swapper is expected to start on the on picture; it must
    // have been found by now.
    if (!m_on) swapPicture();
}

void AudioToggleButton::Toggle() {
    // Without a sound controller only the click is skipped; the switch still flips and is stored.
    if (VantorSoundController* effects = VantorSoundController::Instance.get())
        effects->PlayMusicGame(std::string(SoundKeys::ButtonClick));
    m_on = !m_on;
    if (engine::SceneObject* player = scene().find(playerObject()))
        if (auto* source = player->getComponent<engine::AudioSource>()) source->setVolume(m_on ? 1.0f : 0.0f);
    AudioSwitches::Store(switchKey(), m_on ? 1 : 0);
}

void AudioToggleButton::ToggleSprite() {
    m_on = !m_on;
    swapPicture();
}
