#pragma once
// The sound-toggle scene "AudioSmoke": both players, the music and sound toggle buttons
// ("MusicButton/Button", "SoundButton/Button") and the two volume sliders.
#include <string>

#include "AudioFixture.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "game/audio/MusicButton.h"
#include "game/audio/MusicSetting.h"
#include "game/audio/SoundButton.h"
#include "game/audio/SoundSetting.h"
#include "game/audio/SpriteSwapper.h"

class AudioPanelFixture : public AudioFixture {
protected:
    void SetUp() override {
        engine::registerRenderTypes();
        AudioFixture::SetUp();
    }

    /// Loads the scene and runs its first frames.
    void openPanel() {
        ASSERT_TRUE(scene().loadNow("AudioSmoke")) << "the sound-toggle scene loads";
        frames(2);
    }

    engine::SceneObject* button(const char* path) { return scene().find(path); }
    MusicButton* musicButton() { return button("MusicButton/Button")->getComponent<MusicButton>(); }
    SoundButton* soundButton() { return button("SoundButton/Button")->getComponent<SoundButton>(); }
    /// Clicks a toggle as the player does (the scene binds Toggle and SwapSprite to the click).
    void click(const char* path) { button(path)->getComponent<engine::UiButton>()->click(); }
    /// Asset path of the picture a toggle shows now.
    std::string picture(const char* path) {
        engine::Sprite* s = button(path)->getComponent<engine::UiImage>()->sprite.get();
        return s ? s->path() : "";
    }
    engine::UiSlider* slider(const char* name) { return scene().find(name)->getComponent<engine::UiSlider>(); }
    engine::AudioSource* musicSource() { return MusicBackground::Instance->SoundSource.get(); }
    engine::AudioSource* effectSource() { return VantorSoundController::Instance->SoundSource.get(); }
};
