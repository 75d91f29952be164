/*
 * Links a slider to a volume, a stored switch and a toggle button. It keeps no state: the caller
 * owns the two references that Start fills and hands their objects back to Changed.
 */
#include "game/audio/AudioSlider.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "game/audio/AudioSwitches.h"
#include "game/audio/AudioToggleButton.h"

void AudioSlider::Start(engine::Component& self, engine::Ref<engine::UiSlider>& slider,
                        engine::Ref<engine::SceneObject>& button, const Targets& targets) {
    slider = self.getComponent<engine::UiSlider>();
    if (engine::UiSlider* s = slider.get()) s->setValue(static_cast<float>(AudioSwitches::Read(targets.switchKey)));
    button = self.scene().find(targets.buttonPath);
}

void AudioSlider::Changed(engine::Component& self, const engine::UiSlider* slider,
                          const engine::SceneObject* button, const Targets& targets) {
    if (!slider) return;
    const float value = slider->value();
    engine::SceneObject* player = self.scene().find(targets.sourceObject);
    if (!player) player = self.scene().find(targets.playerObject);
    if (player)
        if (auto* source = player->getComponent<engine::AudioSource>()) source->setVolume(value);
    // At 0.7 the volume becomes 0.7 while the switch stores 0, so the button shows off.
    const int stored = AudioSwitches::FromSlider(value);
    AudioSwitches::Store(targets.switchKey, stored);
    // ToggleSprite also flips m_on, so later changes with the same switch value leave the picture
    // alone.
    if (button)
        if (auto* toggle = button->getComponent<AudioToggleButton>())
            if (toggle->m_on != (stored == 1)) toggle->ToggleSprite();
}
