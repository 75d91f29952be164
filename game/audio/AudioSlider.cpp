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
    if (engine::SceneObject* player = self.scene().find(targets.sourceObject))
        if (auto* source = player->getComponent<engine::AudioSource>()) source->setVolume(value);
    AudioSwitches::Store(targets.switchKey, AudioSwitches::FromSlider(value));
    if (button)
        if (auto* toggle = button->getComponent<AudioToggleButton>()) toggle->ToggleSprite();
}
