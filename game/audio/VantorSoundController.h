#pragma once
// The sound-effect player: plays a short clip by key, once, overlapping any effect still playing,
// while the sound switch is on. The first instance survives scene loads; any later copy destroys
// its own object. Other components reach it through Instance.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"

class VantorSoundController : public engine::Component {
public:
    /// One entry of the clip list: a key and its clip.
    struct SoundPack {
        std::string keycode;
        engine::Ref<engine::AudioClip> clip;
        static void describe(engine::RecordBuilder<SoundPack>& b);
    };

    /// The surviving instance; empty until one is created (and again once it is destroyed).
    static inline engine::Ref<VantorSoundController> Instance;

    /// The source the effects play on (scene data).
    engine::Ref<engine::AudioSource> SoundSource;
    /// Clips by key (scene data); the first entry of a key wins.
    std::vector<SoundPack> ListClip;

    static void describe(engine::TypeBuilder<VantorSoundController>& t);

    /// Plays the clip of key `music` once when "pref_sound" is 1; otherwise, or without a clip or
    /// source, nothing.
    void PlayMusicGame(const std::string& music);
    /// The clip of the first entry whose key equals `key` exactly; nullptr when none.
    engine::AudioClip* GetSoundFromList(std::string_view key) const;

protected:
    /// Claims the single instance, or destroys this object when another instance already exists.
    void OnCreated() override;
};
