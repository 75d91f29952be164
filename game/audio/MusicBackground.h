#pragma once
// The background-music player: loops one clip by key, silent while the music switch is off. The
// first instance survives scene loads; any later copy destroys its own object, so loading a scene
// again neither adds a second player nor restarts the music.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"

class MusicBackground : public engine::Component {
public:
    /// One entry of the clip list: a key and its clip.
    struct SoundPack {
        std::string keycode;
        engine::Ref<engine::AudioClip> clip;
        static void describe(engine::RecordBuilder<SoundPack>& b);
    };

    /// The surviving instance; empty until one is created (and again once it is destroyed).
    static inline engine::Ref<MusicBackground> Instance;

    /// The source the music plays on (scene data).
    engine::Ref<engine::AudioSource> SoundSource;
    /// Clips by key (scene data); the first entry of a key wins.
    std::vector<SoundPack> ListClip;

    /// Source settings for the music: looping at full volume, heard up to this distance.
    static constexpr float MusicMaxDistance = 7500.0f;

    static void describe(engine::TypeBuilder<MusicBackground>& t);

    /// Switches the source to the clip of key `music` (looping, volume 1) and plays it when
    /// "pref_music" is 1; otherwise the clip is set and the source stays stopped.
    void PlayMusicGame(const std::string& music);
    /// The clip of the first entry whose key equals `key` exactly; nullptr when none.
    engine::AudioClip* GetSoundFromList(std::string_view key) const;
    /// Pauses the music.
    void OffSoundBackground();
    /// Resumes paused music.
    void OnSoundBackground();

protected:
    /// Claims the single instance, or destroys this object when another instance already exists.
    void OnCreated() override;
    /// The instance starts the menu music when "pref_music" is 1.
    void OnStart() override;
};
