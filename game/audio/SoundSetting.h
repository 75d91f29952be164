#pragma once
// The sound-effect volume slider: object "Sound" follows it, "pref_sound" stores it, and the sound
// toggle ("SoundButton/Button") flips its picture on each change. SwitchSound is bound to the
// slider's value change in the scene.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/UiSlider.h"

class SoundSetting : public engine::Component {
public:
    /// The slider on the same object, found before the first frame tick.
    engine::Ref<engine::UiSlider> soundSlider;
    /// The sound toggle button's object, found before the first frame tick (may be empty).
    engine::Ref<engine::SceneObject> soundButton;

    static void describe(engine::TypeBuilder<SoundSetting>& t);

    /// The slider's value changed.
    void SwitchSound();

protected:
    void OnStart() override;
};
