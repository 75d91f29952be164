#pragma once
// The music volume slider: object "Music" follows it, "pref_music" stores it, and the music toggle
// ("MusicButton/Button") flips its picture on each change. SwitchMusic is bound to the slider's
// value change in the scene.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/UiSlider.h"

class MusicSetting : public engine::Component {
public:
    /// The slider on the same object, found before the first frame tick.
    engine::Ref<engine::UiSlider> musicSlider;
    /// The music toggle button's object, found before the first frame tick (may be empty).
    engine::Ref<engine::SceneObject> musicButton;

    static void describe(engine::TypeBuilder<MusicSetting>& t);

    /// The slider's value changed.
    void SwitchMusic();

protected:
    void OnStart() override;
};
