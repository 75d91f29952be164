#pragma once
// An audio source: plays its clip (once or looping) and any number of overlapping one-shot clips
// on behalf of its scene object. Disabling or destroying the source stops all of its sound.
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class TypeBuilder;

class AudioSource : public Component {
public:
    Ref<AudioClip> clip;       ///< the clip play() plays (saved)
    bool loop = false;         ///< play() repeats the clip until stopped (saved)
    float volume = 1.0f;       ///< 0..1; changes reach playing sound within a frame (saved)
    bool playOnStart = false;  ///< play() before the first frame tick (saved)
    float maxDistance = 500.0f;///< kept for scene data; the 2D mix does not attenuate (saved)

    static void describe(TypeBuilder<AudioSource>& t);

    /// Plays `clip` from its start, replacing this source's previous play() (one-shots go on).
    /// Nothing when there is no clip or the source is disabled or its object inactive.
    void play();
    /// Stops the clip and every one-shot of this source.
    void stop();
    /// Pauses the clip and the one-shots; resume() continues where they were.
    void pause();
    void resume();
    /// The clip started by play() is playing and not paused.
    bool isPlaying() const;
    bool isPaused() const;
    /// Seconds into the clip started by play() (0 when it is not playing).
    float time() const;
    /// Plays a clip once, overlapping anything this source is playing; volume scales `volume`.
    void playOneShot(AudioClip* oneShot, float volumeScale = 1.0f);
    /// One-shots of this source still sounding.
    int oneShotCount() const;
    /// Sets `volume` and applies it to what is playing at once.
    void setVolume(float v);

protected:
    void OnStart() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    bool canPlay() const;
    VoiceId main_ = 0;
    bool paused_ = false;
};

}  // namespace engine
