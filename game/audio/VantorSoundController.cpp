/*
 * Plays short effects by key through one shared source. Creation keeps the first object as the
 * instance and destroys later ones; each request then checks the sound switch, looks up the clip
 * and plays it on top of the others.
 */
#include "game/audio/VantorSoundController.h"

#include "engine/core/Scene.h"
#include "game/audio/AudioSwitches.h"

void VantorSoundController::SoundPack::describe(engine::RecordBuilder<SoundPack>& b) {
    b.field("keycode", &SoundPack::keycode);
    b.field("clip", &SoundPack::clip);
}

void VantorSoundController::describe(engine::TypeBuilder<VantorSoundController>& t) {
    t.field("SoundSource", &VantorSoundController::SoundSource);
    t.field("ListClip", &VantorSoundController::ListClip);
    t.operation("PlayMusicGame", &VantorSoundController::PlayMusicGame);
}

void VantorSoundController::OnCreated() {
    if (!Instance) {
        object().setSurvivesSceneLoad(true);
        Instance = this;
    } else if (Instance.get() != this) {
        scene().destroy(&object());
    }
}

void VantorSoundController::PlayMusicGame(const std::string& music) {
    // Read at every effect, so a switch changed anywhere takes effect at once.
    if (!AudioSwitches::SoundOn()) return;
    engine::AudioSource* source = SoundSource.get();
    engine::AudioClip* clip = GetSoundFromList(music);
    // An unknown key gives a null clip and is skipped silently. One-shot play leaves the source's
    // own clip alone.
    if (source && clip) source->playOneShot(clip);
}

engine::AudioClip* VantorSoundController::GetSoundFromList(std::string_view key) const {
    for (const SoundPack& p : ListClip)
        if (p.keycode == key) return p.clip.get();
    return nullptr;
}
