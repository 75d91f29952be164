/*
 * Drives a music player through start-up, pausing, key switches and scene loads. The first tests
 * build it with makeMusic and run at least one tick before expecting menu music; the last one
 * reads the players from JSON scenes, so references between components and the static instances
 * take part as well. Results are read in two places: the state of the AudioSource, and the play
 * log, which counts starts. The log is what tells a resumed or continuing clip from one begun
 * again, since isPlaying is true in both cases.
 */
#include <string>

#include "AudioFixture.h"
#include "engine/data/StoredSettings.h"
#include "game/audio/AudioSwitches.h"

using engine::Audio;
using engine::AudioSource;
using engine::StoredSettings;

TEST_F(AudioFixture, MenuMusicStartsLoopingAtFullVolumeWhenMusicIsOn) {
    MusicBackground* music = makeMusic();
    // Lowered before the first tick, so the later check for 1.0 passes only if start-up itself
    // sets the volume.
    music->SoundSource->setVolume(0.3f);
    frame();
    AudioSource& source = *music->SoundSource;
    EXPECT_TRUE(source.isPlaying()) << "the menu music plays after the first tick";
    EXPECT_EQ(source.clip.get(), clip(SoundKeys::MenuMusic).get()) << "the clip listed under bg_menu";
    EXPECT_TRUE(source.loop) << "the music loops";
    EXPECT_FLOAT_EQ(source.volume, 1.0f) << "at full volume";
    EXPECT_FLOAT_EQ(source.maxDistance, 7500.0f) << "heard up to 7500";
    EXPECT_EQ(plays(SoundKeys::MenuMusic), 1) << "started once";
}

TEST_F(AudioFixture, WithMusicOffTheClipIsSetButNothingPlays) {
    // Stored before the player exists, so its first tick already finds the music switched off.
    AudioSwitches::StoreMusic(0);
    MusicBackground* music = makeMusic();
    frame();
    EXPECT_FALSE(music->SoundSource->isPlaying()) << "music off: no music at start";
    EXPECT_EQ(Audio::playCount(), 0) << "music off: nothing started";

    music->PlayMusicGame("bg_menu");
    EXPECT_EQ(music->SoundSource->clip.get(), clip(SoundKeys::MenuMusic).get())
        << "an explicit switch sets the clip even with music off";
    EXPECT_FALSE(music->SoundSource->isPlaying()) << "and stays silent";
}

TEST_F(AudioFixture, PausingAndResumingTheMusic) {
    MusicBackground* music = makeMusic();
    frames(30);
    // Taken after 30 frames so that it lies past the start; the same value is the baseline for
    // both the pause and the resume.
    const float before = music->SoundSource->time();
    music->OffSoundBackground();
    frames(30);
    EXPECT_TRUE(music->SoundSource->isPaused()) << "OffSoundBackground pauses the music";
    EXPECT_FLOAT_EQ(music->SoundSource->time(), before) << "paused music does not advance";
    music->OnSoundBackground();
    frames(30);
    EXPECT_TRUE(music->SoundSource->isPlaying()) << "OnSoundBackground resumes it";
    EXPECT_GT(music->SoundSource->time(), before) << "from where it was";
    EXPECT_EQ(plays(SoundKeys::MenuMusic), 1) << "resuming does not start it again";
}

TEST_F(AudioFixture, SwitchingToAKeyWithoutAClipStopsTheMusic) {
    MusicBackground* music = makeMusic();
    frame();
    // The first frame has started the menu music, so silence here means the failed lookup stopped
    // a clip that was running.
    music->PlayMusicGame("no_such_music");
    EXPECT_FALSE(music->SoundSource->isPlaying()) << "no clip under the key: silence";
}

// The home scene carries both players; loading it again (or another scene with copies) must
// leave the first players in charge and the music running on.
TEST_F(AudioFixture, OnePlayerOfEachKindAcrossSceneLoads) {
    // The SoundSource numbers refer to the component ids: 2 is the music source, 4 the effect
    // source. Reloading this text creates a second pair of players, which is the duplicate case
    // under test.
    const std::string home = R"({"objects": [
        {"name": "MusicBackground", "id": 1, "components": [
            {"type": "AudioSource", "id": 2},
            {"type": "MusicBackground", "SoundSource": 2,
             "ListClip": [{"keycode": "bg_menu", "clip": "sounds/bg_menu.wav"}]}]},
        {"name": "SoundController", "id": 3, "components": [
            {"type": "AudioSource", "id": 4},
            {"type": "VantorSoundController", "SoundSource": 4,
             "ListClip": [{"keycode": "Button_Click", "clip": "sounds/Button_Click.wav"}]}]},
        {"name": "Menu"}]})";
    writeScene("AudioHome", home);
    // This scene holds no player, so finding one after loading it proves that the first players
    // outlive their own scene.
    writeScene("AudioOther", R"({"objects": [{"name": "Field"}]})");
    ASSERT_TRUE(scene().loadNow("AudioHome")) << "the home scene loads";
    frames(2);
    // These references keep the first players at hand; after each later load the static instances
    // are compared with them by address.
    engine::Ref<MusicBackground> music = MusicBackground::Instance;
    engine::Ref<VantorSoundController> effects = VantorSoundController::Instance;
    ASSERT_TRUE(music && effects) << "the scene's players become the instances";
    ASSERT_TRUE(music->SoundSource && music->SoundSource->isPlaying()) << "the music plays";

    // The order covers a reload over living players, a move to a scene without them, a return, and
    // one more reload.
    for (const char* next : {"AudioHome", "AudioOther", "AudioHome", "AudioHome"}) {
        const float before = music->SoundSource->time();
        // The load is only requested here; the three frames after it let the change happen and
        // duplicates disappear before the counting.
        scene().requestLoad(next);
        frames(3);
        EXPECT_EQ(scene().findComponents<MusicBackground>().size(), 1u) << next << ": one music player";
        EXPECT_EQ(scene().findComponents<VantorSoundController>().size(), 1u) << next << ": one effect player";
        EXPECT_EQ(MusicBackground::Instance.get(), music.get()) << next << ": the first music player stays";
        EXPECT_EQ(VantorSoundController::Instance.get(), effects.get()) << next << ": the first effect player stays";
        EXPECT_GT(music->SoundSource->time(), before) << next << ": the music runs on, not restarted";
    }
    EXPECT_EQ(plays(SoundKeys::MenuMusic), 1) << "the music was started once in all";
    // Emptied so that the count below holds just the one click and nothing logged during the
    // loads.
    Audio::clearLog();
    VantorSoundController::Instance->PlayMusicGame("Button_Click");
    EXPECT_EQ(plays(SoundKeys::ButtonClick), 1) << "the surviving effect player still plays";
}
