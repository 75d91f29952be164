/*
 * Checks how a sound effect gets from a key to the speaker: PlayMusicGame looks the key up in
 * ListClip, asks the stored sound switch, and starts the clip as a one-shot on the player's
 * source. Most tests run one frame first, then compare the play log, which is shared and therefore
 * cleared before each measured step. GetSoundFromList is also called directly, to check the lookup
 * apart from playback.
 */
#include <optional>
#include <string>

#include "AudioFixture.h"
#include "engine/data/StoredSettings.h"
#include "game/audio/AudioSwitches.h"

using engine::Audio;
using engine::StoredSettings;

TEST_F(AudioFixture, EveryEffectKeyPlaysItsGeneratedClipOnce) {
    VantorSoundController* player = makeSoundController();
    frame();
    for (std::string_view key : SoundKeys::Effects) {
        // Asserted before playing, so a clip that failed to load is reported as such and not as a
        // key that does not play.
        ASSERT_TRUE(clip(key)) << key << ": the build generated " << SoundKeys::AssetPath(key);
        Audio::clearLog();
        player->PlayMusicGame(std::string(key));
        ASSERT_EQ(Audio::recentPlays().size(), 1u) << key << ": exactly one start";
        const Audio::PlayRecord& r = Audio::recentPlays().front();
        EXPECT_EQ(r.clip, SoundKeys::AssetPath(key)) << key << ": the clip listed under the key";
        EXPECT_TRUE(r.oneShot) << key << ": an effect plays once";
        EXPECT_FALSE(r.loop) << key << ": an effect does not loop";
        EXPECT_EQ(r.source, "SoundController") << key << ": on the player's source";
    }
}

TEST_F(AudioFixture, EffectsPlayOnlyWhileTheSoundSwitchIsExactlyOne) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        bool plays;
    };
    // Just 1 and an absent value let effects through. The 2 and -1 rows rule out a plain test for
    // non-zero.
    const Case cases[] = {
        {"nothing stored", std::nullopt, true},
        {"stored 1", 1, true},
        {"stored 0", 0, false},
        {"stored 2", 2, false},
        {"stored -1", -1, false},
    };
    VantorSoundController* player = makeSoundController();
    frame();
    for (const Case& c : cases) {
        // Removing the key first keeps the previous row's value from leaking in, and is what makes
        // the nullopt row mean nothing stored.
        StoredSettings::deleteKey(AudioSwitches::SoundKey);
        if (c.stored) StoredSettings::setInt(AudioSwitches::SoundKey, *c.stored);
        Audio::clearLog();
        for (std::string_view key : SoundKeys::Effects) player->PlayMusicGame(std::string(key));
        EXPECT_EQ(Audio::playCount(), c.plays ? static_cast<int>(SoundKeys::Effects.size()) : 0) << c.name << ": every effect or none plays";
    }
}

TEST_F(AudioFixture, OnlyAnExactKeyWithAClipPlays) {
    VantorSoundController* player = makeSoundController();
    // An entry whose key matches but whose clip is empty, to separate a missing clip from a
    // missing key.
    player->ListClip.push_back({"Silent", {}});
    frame();
    // The first two differ from a real key just in case or by a trailing space, so the lookup must
    // neither fold case nor trim.
    for (const char* key : {"button_click", "Button_Click ", "", "Silent", "Missing"}) {
        Audio::clearLog();
        player->PlayMusicGame(key);
        EXPECT_EQ(Audio::playCount(), 0) << "'" << key << "': no clip under this exact key, nothing plays";
        EXPECT_EQ(player->GetSoundFromList(key), nullptr) << "'" << key << "': no clip found";
    }
}

TEST_F(AudioFixture, TheFirstEntryOfARepeatedKeyWins) {
    VantorSoundController* player = makeSoundController();
    // Put at the front, since the list is searched from its beginning; appended at the end, the
    // entry would lose to an earlier one with the same key.
    player->ListClip.insert(player->ListClip.begin(), {"Jump", clip(SoundKeys::BlueWin)});
    EXPECT_EQ(player->GetSoundFromList("Jump"), clip(SoundKeys::BlueWin).get())
        << "the earlier entry for \"Jump\" is the one returned";
}

TEST_F(AudioFixture, EffectsOverlap) {
    VantorSoundController* player = makeSoundController();
    frame();
    player->PlayMusicGame("Green_Win");
    player->PlayMusicGame("Button_Click");
    // Both shots are counted with no frame between the calls, so neither has had time to run out.
    EXPECT_EQ(player->SoundSource->oneShotCount(), 2) << "the second effect does not cut off the first";
}

TEST_F(AudioFixture, APlayerWithoutASourcePlaysNothing) {
    VantorSoundController* player = makeSoundController();
    // Dropped before the first frame, so start-up as well as playing has to cope with the missing
    // source.
    player->SoundSource.reset();
    frame();
    player->PlayMusicGame("Button_Click");
    EXPECT_EQ(Audio::playCount(), 0) << "no source, no sound, no failure";
}
