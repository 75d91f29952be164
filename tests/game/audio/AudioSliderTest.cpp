/*
 * Checks that moving a volume slider sets an audio source's volume, stores the matching on/off
 * switch and keeps the toggle button in step with it. Each test opens the sound-toggle scene,
 * changes a slider and reads back the source, the settings and the toggle. Values stored before
 * openPanel() are what the scene starts with, and restart() shows what reached the disk.
 */
#include "AudioPanelFixture.h"
#include "engine/data/StoredSettings.h"
#include "game/audio/AudioSwitches.h"

using engine::AudioSource;
using engine::StoredSettings;

namespace {

// One slider with everything it drives: the settings key it writes and the scene path of the
// toggle that mirrors it. The toggle path is empty where a test does not use it.
struct SliderCase {
    const char* slider;
    const char* source;    // the object whose source follows the slider
    const char* key;
    const char* toggle;
};
const SliderCase kSliders[] = {
    {"MusicSlider", "Music", "pref_music", "MusicButton/Button"},
    {"SoundSlider", "Sound", "pref_sound", "SoundButton/Button"},
};

}  // namespace

// Only a slider at its very end stores "on": the stored value is the slider value truncated.
TEST_F(AudioPanelFixture, SliderChangesSetTheVolumeAndStoreTheTruncatedValue) {
    struct Step {
        float value;
        int stored;
    };
    // The toggle starts on. One that flipped on every change would still agree for 0.9, 1.0 and
    // 0.5, and go wrong at 0.0, where the switch stays off twice in a row.
    const Step steps[] = {{0.9f, 0}, {1.0f, 1}, {0.5f, 0}, {0.0f, 0}, {0.999f, 0}};
    for (const SliderCase& s : kSliders) {
        // A fresh settings file and scene for each slider, so the first one's stored values cannot
        // reach the second.
        SetUp();
        openPanel();
        // Made after the panel has opened, so the slider must find its target by name later than
        // its own start.
        AudioSource* target = scene().createObject(s.source)->addComponent<AudioSource>();
        auto* toggle = button(s.toggle)->getComponent<AudioToggleButton>();
        for (const Step& step : steps) {
            slider(s.slider)->setValue(step.value);
            EXPECT_FLOAT_EQ(target->volume, step.value) << s.slider << " at " << step.value << ": volume of " << s.source;
            // No step stores -7, so a missing key cannot pass for a stored 0.
            EXPECT_EQ(StoredSettings::getInt(s.key, -7), step.stored) << s.slider << " at " << step.value << ": " << s.key;
            EXPECT_EQ(toggle->m_on, step.stored == 1)
                << s.slider << " at " << step.value << ": the toggle shows the stored switch, not a flip per change";
        }
        restart();
        EXPECT_EQ(StoredSettings::getInt(s.key, -7), 0) << s.slider << ": the last value is on disk";
        TearDown();
    }
}

TEST_F(AudioPanelFixture, WithoutAnObjectOfItsNameASliderSetsTheLongLivedPlayersVolume) {
    const SliderCase players[] = {{"MusicSlider", "MusicBackground", "pref_music", ""},
                                  {"SoundSlider", "SoundController", "pref_sound", ""}};
    for (const SliderCase& s : players) {
        SetUp();
        openPanel();
        engine::SceneObject* player = scene().find(s.source);
        // Uses the player the scene already brought and makes one only if there is none, so the
        // name stays unique.
        if (!player) player = scene().createObject(s.source);
        AudioSource* source = player->getComponent<AudioSource>();
        if (!source) source = player->addComponent<AudioSource>();
        slider(s.slider)->setValue(0.25f);
        EXPECT_FLOAT_EQ(source->volume, 0.25f) << s.slider << ": expected the volume of " << s.source;
        TearDown();
    }
}

TEST_F(AudioPanelFixture, SlidersStartAtTheStoredValueWithoutFlippingTheToggles) {
    // Stored before the scene opens, since the sliders take their value at the start. Sound is
    // left unset to show the default of 1.
    AudioSwitches::StoreMusic(0);
    openPanel();
    EXPECT_FLOAT_EQ(slider("MusicSlider")->value(), 0.0f) << "the music slider shows the stored 0";
    EXPECT_FLOAT_EQ(slider("SoundSlider")->value(), 1.0f) << "the sound slider shows the default 1";
    EXPECT_FALSE(musicButton()->m_on) << "the music toggle stays off: the start change did not flip it";
    EXPECT_EQ(picture("MusicButton/Button"), "ui/icon_music_off.svg") << "and shows the off picture";
    EXPECT_EQ(StoredSettings::getInt("pref_music", -7), 0) << "the stored value is unchanged";
}

TEST_F(AudioPanelFixture, ASliderAtZeroPointNineTurnsTheMusicOffForTheNextStart) {
    openPanel();
    slider("MusicSlider")->setValue(0.9f);
    restart();
    openPanel();
    EXPECT_FALSE(musicSource()->isPlaying()) << "0.9 stored 0: the music does not start";
    EXPECT_FALSE(musicButton()->m_on) << "the toggle shows music off";
}
