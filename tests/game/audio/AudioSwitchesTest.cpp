/*
 * Checks the stored music and sound switches without any scene: their default, their survival
 * across a restart and the conversion from a slider value.
 */
#include <cmath>
#include <limits>

#include "AudioFixture.h"
#include "engine/data/StoredSettings.h"
#include "game/audio/AudioSwitches.h"

using engine::StoredSettings;

TEST_F(AudioFixture, SwitchesAreOnUntilSomethingElseIsStored) {
    EXPECT_TRUE(AudioSwitches::MusicOn()) << "music is on when nothing is stored";
    EXPECT_TRUE(AudioSwitches::SoundOn()) << "sound is on when nothing is stored";
    // A 2 tells "equal to 1" apart from "not zero".
    StoredSettings::setInt("pref_music", 2);
    StoredSettings::setInt("pref_sound", 0);
    EXPECT_FALSE(AudioSwitches::MusicOn()) << "only exactly 1 is on (2 stored)";
    EXPECT_FALSE(AudioSwitches::SoundOn()) << "0 is off";
}

TEST_F(AudioFixture, StoredSwitchesSurviveARestart) {
    AudioSwitches::StoreMusic(0);
    AudioSwitches::StoreSound(0);
    restart();
    // The fallback is 1, so reading 0 proves the value came from the file.
    EXPECT_EQ(StoredSettings::getInt("pref_music", 1), 0) << "music off is on disk under pref_music";
    EXPECT_EQ(StoredSettings::getInt("pref_sound", 1), 0) << "sound off is on disk under pref_sound";
}

TEST_F(AudioFixture, SliderValuesAreTruncatedTowardZero) {
    struct Case {
        float value;
        std::int32_t stored;
    };
    // Negative values separate truncation from rounding down: -0.9 gives 0, not -1. NaN and 1e20
    // do not fit an int, where a plain cast is undefined, so they must give 0 and the largest int.
    const Case cases[] = {
        {0.0f, 0}, {0.9f, 0}, {0.999f, 0}, {1.0f, 1}, {1.5f, 1}, {-0.9f, 0}, {-1.2f, -1},
        {std::nanf(""), 0}, {1e20f, std::numeric_limits<std::int32_t>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AudioSwitches::FromSlider(c.value), c.stored) << "slider " << c.value;
}
