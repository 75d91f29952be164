/*
 * Checks the music and sound toggle buttons: the state and picture they start with, and what a
 * click does to the click sound, the volume, the stored switch and the picture. Clicks go through
 * the scene's own button bindings, so those are covered too. Switches are stored before
 * openPanel() because the toggles read them as the scene starts, and the play log is cleared after
 * it so that only later sounds count.
 */
#include <optional>

#include "AudioPanelFixture.h"
#include "engine/data/StoredSettings.h"
#include "game/audio/AudioSwitches.h"

using engine::Audio;
using engine::StoredSettings;

namespace {
const char* const kMusic = "MusicButton/Button";
const char* const kSound = "SoundButton/Button";
}  // namespace

TEST_F(AudioPanelFixture, TogglesShowTheStoredSwitchWhenTheSceneStarts) {
    struct Case {
        const char* name;
        // An empty optional leaves the key unwritten, which is not the same as storing 1.
        std::optional<int> music, sound;
        bool musicOn, soundOn;
    };
    const Case cases[] = {
        {"nothing stored", std::nullopt, std::nullopt, true, true},
        {"music off", 0, 1, false, true},
        {"sound off", 1, 0, true, false},
        {"both off (2 is not on)", 2, 0, false, false},
    };
    for (const Case& c : cases) {
        // Every case needs its own empty settings file; otherwise "nothing stored" would hold only
        // for a first case.
        SetUp();
        if (c.music) AudioSwitches::StoreMusic(*c.music);
        if (c.sound) AudioSwitches::StoreSound(*c.sound);
        openPanel();
        EXPECT_EQ(musicButton()->m_on, c.musicOn) << c.name << ": music toggle state";
        EXPECT_EQ(soundButton()->m_on, c.soundOn) << c.name << ": sound toggle state";
        EXPECT_EQ(picture(kMusic), c.musicOn ? "ui/icon_music_on.svg" : "ui/icon_music_off.svg")
            << c.name << ": music picture";
        EXPECT_EQ(picture(kSound), c.soundOn ? "ui/icon_sound_on.svg" : "ui/icon_sound_off.svg")
            << c.name << ": sound picture";
        TearDown();
    }
}

TEST_F(AudioPanelFixture, WithSoundOffNothingPlaysButTheButtonsStillWork) {
    AudioSwitches::StoreSound(0);
    AudioSwitches::StoreMusic(0);
    openPanel();
    Audio::clearLog();
    // With sound off each effect request must be dropped, and so must the click of the music
    // button pressed next.
    for (std::string_view key : SoundKeys::Effects) VantorSoundController::Instance->PlayMusicGame(std::string(key));
    click(kMusic);
    EXPECT_EQ(Audio::playCount(), 0) << "no effect and no click plays with sound off";
    EXPECT_TRUE(musicButton()->m_on) << "the music button still switches";
    EXPECT_EQ(StoredSettings::getInt("pref_music"), 1) << "and stores its switch";
    EXPECT_EQ(picture(kMusic), "ui/icon_music_on.svg") << "and flips its picture";
}

TEST_F(AudioPanelFixture, MusicOffByItsButtonMutesAndStaysOffAfterARestart) {
    openPanel();
    ASSERT_TRUE(musicSource()->isPlaying()) << "the music plays at the start";
    Audio::clearLog();
    click(kMusic);
    EXPECT_EQ(plays(SoundKeys::ButtonClick), 1) << "the toggle clicks";
    EXPECT_FLOAT_EQ(musicSource()->volume, 0.0f) << "the music is muted at once";
    EXPECT_FALSE(musicButton()->m_on) << "the toggle is off";
    EXPECT_EQ(picture(kMusic), "ui/icon_music_off.svg") << "and shows the off picture";

    // Empties the play log and destroys the scene, so the panel is opened again below and the
    // count of music starts covers only the new start.
    restart();
    EXPECT_EQ(StoredSettings::getInt("pref_music"), 0) << "music off was written to the settings file";
    openPanel();
    EXPECT_FALSE(musicSource()->isPlaying()) << "after the restart the music does not start";
    EXPECT_EQ(plays(SoundKeys::MenuMusic), 0) << "no music was started at all";
    EXPECT_EQ(picture(kMusic), "ui/icon_music_off.svg") << "the toggle shows off";

    // Switching it back on unmutes the source, but the music only starts with the next music
    // change, which happens when a music player starts.
    click(kMusic);
    EXPECT_FLOAT_EQ(musicSource()->volume, 1.0f) << "on again: full volume";
    EXPECT_FALSE(musicSource()->isPlaying()) << "on again: still silent until the next start";
    // The click above stored music on, so this start finds the switch at 1 and plays.
    restart();
    openPanel();
    EXPECT_TRUE(musicSource()->isPlaying()) << "the next start plays the music";
}

TEST_F(AudioPanelFixture, SoundToggleClicksOnlyWhileSoundIsOn) {
    openPanel();
    Audio::clearLog();
    // The click sound is decided before the switch changes. Going from on to off therefore plays
    // one click, and going back plays none, so the count stays at 1.
    click(kSound);
    EXPECT_EQ(plays(SoundKeys::ButtonClick), 1) << "turning sound off still clicks: the click comes first";
    EXPECT_EQ(StoredSettings::getInt("pref_sound"), 0) << "sound off is stored";
    EXPECT_FLOAT_EQ(effectSource()->volume, 0.0f) << "the effect source is muted";
    click(kSound);
    EXPECT_EQ(plays(SoundKeys::ButtonClick), 1) << "turning sound on makes no click: it was off when pressed";
    EXPECT_EQ(StoredSettings::getInt("pref_sound"), 1) << "sound on is stored";
    EXPECT_FLOAT_EQ(effectSource()->volume, 1.0f) << "the effect source is at full volume again";
}

TEST_F(AudioPanelFixture, ToggleSpriteFlipsStateAndPictureOnly) {
    openPanel();
    Audio::clearLog();
    // Calls the method directly, past the button's click binding, to separate the flip of state
    // and picture from the sound, volume and storage that a click adds.
    musicButton()->ToggleSprite();
    EXPECT_FALSE(musicButton()->m_on) << "the state flips";
    EXPECT_EQ(picture(kMusic), "ui/icon_music_off.svg") << "the picture flips";
    EXPECT_EQ(Audio::playCount(), 0) << "no click";
    EXPECT_FLOAT_EQ(musicSource()->volume, 1.0f) << "the volume is untouched";
    // The settings file started empty, so the key would exist only if the flip had written it.
    EXPECT_FALSE(StoredSettings::hasKey("pref_music")) << "nothing is stored";
}
