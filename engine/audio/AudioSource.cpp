/*
 * Turns a scene component's play, pause and stop calls into voices of Audio. main_ holds the voice
 * id from the latest play(), 0 for none; one-shots keep no id here and are reached only through
 * the calls that take the whole source. paused_ remembers a pause, so that sounds started during
 * it can be treated accordingly.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/data/TypeRegistry.h"

namespace engine {

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip);
    t.field("loop", &AudioSource::loop);
    t.field("volume", &AudioSource::volume);
    t.field("playOnStart", &AudioSource::playOnStart);
    t.field("maxDistance", &AudioSource::maxDistance);
    t.operation("Play", &AudioSource::play);
    t.operation("Stop", &AudioSource::stop);
    t.operation("Pause", &AudioSource::pause);
    t.operation("Resume", &AudioSource::resume);
}

bool AudioSource::canPlay() const { return alive() && !destroyPending() && enabled() && object().activeInHierarchy(); }

void AudioSource::play() {
    // Runs before the checks below, so play() without a usable clip still ends the previous one.
    if (main_) Audio::stopVoice(main_);
    main_ = 0;
    AudioClip* c = clip.get();
    if (!c || !canPlay()) return;
    main_ = Audio::start(*c, this, 1.0f, loop, false);
    // play() also undoes a pause, for the one-shots as well as the new clip.
    if (paused_) Audio::pauseSource(*this, false);
    paused_ = false;
}

void AudioSource::stop() {
    Audio::stopSource(*this);
    main_ = 0;
    paused_ = false;
}

void AudioSource::pause() {
    Audio::pauseSource(*this, true);
    paused_ = true;
}

void AudioSource::resume() {
    Audio::pauseSource(*this, false);
    paused_ = false;
}

bool AudioSource::isPlaying() const { return main_ && Audio::voiceAlive(main_) && !Audio::voicePaused(main_); }

bool AudioSource::isPaused() const { return main_ && Audio::voiceAlive(main_) && Audio::voicePaused(main_); }

float AudioSource::time() const { return main_ ? Audio::voicePosition(main_) : 0.0f; }

void AudioSource::playOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot || !canPlay()) return;
    const VoiceId id = Audio::start(*oneShot, this, std::max(0.0f, volumeScale), false, true);
    // A one-shot started during a pause is held at once instead of sounding while the rest is
    // silent.
    if (id && paused_) Audio::pauseSource(*this, true);
}

int AudioSource::oneShotCount() const {
    const int all = Audio::voiceCount(*this);
    // main_ keeps its id after the clip ends, so it is subtracted only while alive: 3 voices
    // including a live main one give 2.
    return all - (main_ && Audio::voiceAlive(main_) ? 1 : 0);
}

void AudioSource::setVolume(float v) {
    volume = v;
    Audio::refreshVolume(*this);
}

void AudioSource::OnStart() {
    if (playOnStart) play();
}

void AudioSource::OnDisabled() { stop(); }

void AudioSource::OnDestroyed() { stop(); }

}  // namespace engine
