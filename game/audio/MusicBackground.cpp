/*
 * Plays one looping background track at a time, chosen by key from a clip list. Creation settles
 * which object is the instance, so the first tick can compare itself with it and start the menu
 * music once. Each later track goes through the same stop, set clip, play sequence, and pausing or
 * resuming acts on that same source.
 */
#include "game/audio/MusicBackground.h"

#include "engine/core/Scene.h"
#include "game/audio/AudioSwitches.h"
#include "game/audio/SoundKeys.h"

void MusicBackground::SoundPack::describe(engine::RecordBuilder<SoundPack>& b) {
    b.field("keycode", &SoundPack::keycode);
    b.field("clip", &SoundPack::clip);
}

void MusicBackground::describe(engine::TypeBuilder<MusicBackground>& t) {
    t.field("SoundSource", &MusicBackground::SoundSource);
    t.field("ListClip", &MusicBackground::ListClip);
    t.operation("PlayMusicGame", &MusicBackground::PlayMusicGame);
    t.operation("OffSoundBackground", &MusicBackground::OffSoundBackground);
    t.operation("OnSoundBackground", &MusicBackground::OnSoundBackground);
}

void MusicBackground::OnCreated() {
    if (!Instance) {
        // Set only on the object that claims the instance, since a rejected copy is destroyed
        // instead.
        object().setSurvivesSceneLoad(true);
        Instance = this;
    } else if (Instance.get() != this) {
        scene().destroy(&object());
    }
}

void MusicBackground::OnStart() {
    // A copy waiting for its end-of-frame destruction still gets its first tick: it must not
    // restart the music.
    if (Instance.get() != this) return;
    if (AudioSwitches::MusicOn()) PlayMusicGame(std::string(SoundKeys::MenuMusic));
}

void MusicBackground::PlayMusicGame(const std::string& music) {
    engine::AudioSource* source = SoundSource.get();
    if (!source) return;
    // Stops the old track before its clip is replaced, so asking for the current key again also
    // starts over.
    source->stop();
    source->clip = GetSoundFromList(music);
    source->loop = true;
    source->setVolume(1.0f);
    source->maxDistance = MusicMaxDistance;
    // The clip is set either way; with the switch off the source stays silent until the next call.
    if (AudioSwitches::MusicOn()) source->play();
}

engine::AudioClip* MusicBackground::GetSoundFromList(std::string_view key) const {
    for (const SoundPack& p : ListClip)
        if (p.keycode == key) return p.clip.get();
    return nullptr;
}

void MusicBackground::OffSoundBackground() {
    if (engine::AudioSource* source = SoundSource.get()) source->pause();
}

void MusicBackground::OnSoundBackground() {
    if (engine::AudioSource* source = SoundSource.get()) source->resume();
}
