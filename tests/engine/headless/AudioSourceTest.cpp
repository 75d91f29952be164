// Audio sources on the silent output: every call is harmless, and what plays, overlaps, pauses and
// ends is tracked on frame time exactly as with a device.
#include <memory>
#include <vector>

#include "InputMediaSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace {

using namespace engine;

// Frames of 1/32 s and clips of whole multiples of it keep the arithmetic exact.
constexpr float kFrame = 1.0f / 32.0f;

// At 1024 samples per second a 1/32 s frame is exactly 32 samples, so a 4-frame clip has 128 and
// nothing is lost in the cast to size_t.
std::unique_ptr<AudioClip> clipOf(float seconds, const std::string& name) {
    return AudioClip::fromSamples(std::vector<std::int16_t>(static_cast<size_t>(seconds * 1024.0f)), 1024, 1, name);
}

class AudioSourceTest : public mediatest::MediaFixture {
protected:
    void SetUp() override {
        MediaFixture::SetUp();
        // open() returns whether a device was opened, so false is the wanted result here.
        ASSERT_FALSE(Audio::open(false)) << "tests run on the silent output";
        shortClip = clipOf(4 * kFrame, "short");
        longClip = clipOf(8 * kFrame, "long");
        object = Scene::active().createObject("Speaker");
        source = object->addComponent<AudioSource>();
    }
    void TearDown() override {
        // The sources hold plain pointers to both clips, so the scene is emptied before the clips
        // are freed.
        Scene::resetAll();
        shortClip.reset();
        longClip.reset();
        MediaFixture::TearDown();
    }
    std::unique_ptr<AudioClip> shortClip, longClip;
    // Owned by the scene, as is the source. A test that destroys the object must not use either
    // pointer afterwards.
    SceneObject* object = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, WithoutAClipEveryCallIsHarmless) {
    EXPECT_FALSE(Audio::hasDevice()) << "no device is open";
    source->play();
    source->pause();
    source->resume();
    source->playOneShot(nullptr);
    source->stop();
    frame(kFrame);
    EXPECT_FALSE(source->isPlaying()) << "nothing to play";
    EXPECT_EQ(Audio::playCount(), 0) << "nothing was started";
    EXPECT_EQ(source->time(), 0.0f) << "no position without a clip";
}

TEST_F(AudioSourceTest, PlayRunsForTheClipsLengthAndIsLogged) {
    source->clip = shortClip.get();
    source->volume = 0.5f;
    source->play();
    // Guards the front() call below, which needs at least one record.
    ASSERT_EQ(Audio::recentPlays().size(), 1u) << "one start logged";
    const Audio::PlayRecord& r = Audio::recentPlays().front();
    EXPECT_EQ(r.clip, "short") << "the clip is named";
    EXPECT_EQ(r.source, "Speaker") << "the source's object is named";
    EXPECT_FLOAT_EQ(r.volume, 0.5f) << "the volume it started with";
    EXPECT_FALSE(r.loop || r.oneShot) << "a plain play";
    std::vector<bool> playing;
    for (int i = 0; i < 5; ++i) {
        frame(kFrame);
        playing.push_back(source->isPlaying());
    }
    // The state is read after each frame. The fourth one brings the position to 4/32 s, the clip's
    // full length, and the source already reads as stopped there.
    EXPECT_EQ(playing, (std::vector<bool>{true, true, true, false, false})) << "a 4-frame clip ends in its 4th frame";
}

TEST_F(AudioSourceTest, LoopingGoesOnAndWraps) {
    source->clip = shortClip.get();
    source->loop = true;
    source->play();
    // 9/32 s is two full loops of 4/32 s and 1/32 s more.
    for (int i = 0; i < 9; ++i) frame(kFrame);
    EXPECT_TRUE(source->isPlaying()) << "a loop plays past the clip's end";
    EXPECT_FLOAT_EQ(source->time(), kFrame) << "9 frames into a 4-frame loop is 1 frame in";
    EXPECT_TRUE(Audio::recentPlays().back().loop) << "logged as a loop";
    source->play();
    EXPECT_FLOAT_EQ(source->time(), 0.0f) << "play() starts the clip again";
    // Without the replacement the first loop would go on for ever next to the new one, and the
    // count would be 2.
    EXPECT_EQ(Audio::voiceCount(), 1) << "and replaces the previous playback";
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheClip) {
    source->clip = longClip.get();
    source->play();
    source->playOneShot(shortClip.get());
    frame(kFrame);
    frame(kFrame);
    source->playOneShot(shortClip.get(), 0.5f);
    source->playOneShot(longClip.get());
    std::vector<int> shots;
    for (int i = 0; i < 9; ++i) {
        // Counted before the frame runs, so entry 0 is the state after two frames and entry 8 the
        // state after ten. Shot 2 starts at frame 2 and ends at 6, which is where the count falls
        // to 1.
        shots.push_back(source->oneShotCount());
        frame(kFrame);
    }
    // Shot 1 ends 4 frames after its start (frame 4), shot 2 at frame 6, shot 3 at frame 10.
    EXPECT_EQ(shots, (std::vector<int>{3, 3, 2, 2, 1, 1, 1, 1, 0})) << "each one-shot ends after its own length";
    EXPECT_EQ(Audio::playCount(), 4) << "the clip and three one-shots were started";
    // Records are in starting order: 0 is the clip, 1 the first one-shot and 2 the one started at
    // half volume.
    EXPECT_TRUE(Audio::recentPlays()[2].oneShot) << "one-shots are logged as such";
    EXPECT_FLOAT_EQ(Audio::recentPlays()[2].volume, 0.5f) << "a one-shot's volume scales the source's";
    EXPECT_FALSE(source->isPlaying()) << "the 8-frame clip ended at frame 8";
}

TEST_F(AudioSourceTest, PlayDoesNotCutOneShotsAndStopEndsAll) {
    source->clip = longClip.get();
    source->playOneShot(shortClip.get());
    source->play();
    // The second call replaces the voice of the first, while the one-shot started earlier is left
    // alone.
    source->play();
    EXPECT_EQ(source->oneShotCount(), 1) << "play() leaves one-shots sounding";
    EXPECT_TRUE(source->isPlaying()) << "and plays the clip";
    source->stop();
    EXPECT_FALSE(source->isPlaying()) << "stop ends the clip";
    EXPECT_EQ(Audio::voiceCount(), 0) << "and every one-shot";
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndResumeGoesOn) {
    source->clip = longClip.get();
    source->play();
    source->playOneShot(shortClip.get());
    frame(kFrame);
    source->pause();
    EXPECT_TRUE(source->isPaused() && !source->isPlaying()) << "paused, not playing";
    // Ten frames are longer than either clip, so a voice that kept counting while paused would
    // have ended by now.
    for (int i = 0; i < 10; ++i) frame(kFrame);
    EXPECT_FLOAT_EQ(source->time(), kFrame) << "time stands still while paused";
    EXPECT_EQ(source->oneShotCount(), 1) << "a paused one-shot does not run out";
    source->resume();
    frame(kFrame);
    EXPECT_TRUE(source->isPlaying()) << "playing again";
    // One frame before the pause and one after it; the ten in between do not count.
    EXPECT_FLOAT_EQ(source->time(), 2 * kFrame) << "from where it was";
}

TEST_F(AudioSourceTest, VolumeCombinesSourceOneShotAndMaster) {
    Audio::setMasterVolume(0.5f);
    source->setVolume(0.5f);
    source->clip = shortClip.get();
    // Started before the clip, so it is record 0 below. Three factors of 0.5 give 0.125, while the
    // clip has just two and gives 0.25.
    source->playOneShot(shortClip.get(), 0.5f);
    source->play();
    EXPECT_FLOAT_EQ(Audio::recentPlays()[0].volume, 0.125f) << "one-shot: source × scale × master";
    EXPECT_FLOAT_EQ(Audio::recentPlays()[1].volume, 0.25f) << "clip: source × master";
    Audio::setMasterVolume(3.0f);
    EXPECT_EQ(Audio::masterVolume(), 1.0f) << "the master volume is clamped to 1";
}

TEST_F(AudioSourceTest, DisabledOrDestroyedSourcesAreSilent) {
    source->clip = longClip.get();
    source->setEnabled(false);
    // Both calls are dropped while the source is disabled, not put off: enabling it later starts
    // nothing by itself.
    source->play();
    source->playOneShot(shortClip.get());
    EXPECT_EQ(Audio::playCount(), 0) << "a disabled source plays nothing";
    source->setEnabled(true);
    source->play();
    source->playOneShot(shortClip.get());
    source->setEnabled(false);
    EXPECT_EQ(Audio::voiceCount(), 0) << "disabling stops everything it plays";
    source->setEnabled(true);
    source->play();
    // From here on the object and its source may be gone, so the checks ask Audio and not the
    // source.
    Scene::active().destroy(object);
    frame(kFrame);
    frame(kFrame);
    EXPECT_EQ(Audio::voiceCount(), 0) << "a destroyed source's sound ends";
}

TEST_F(AudioSourceTest, AClipDestroyedWhilePlayingEndsItsVoices) {
    // The store takes ownership of this clip, so the fixture neither keeps nor frees it.
    AudioClip* runtime = AssetStore::adopt(clipOf(8 * kFrame, "made"));
    source->clip = runtime;
    source->play();
    source->playOneShot(runtime);
    AssetStore::destroy(runtime);
    // No frame has run since play(), so the voices cannot have ended by running out. They must end
    // because the clip is taken away.
    AssetStore::collect();
    EXPECT_EQ(Audio::voiceCount(), 0) << "no voice outlives its clip";
    EXPECT_FALSE(source->isPlaying()) << "the source reads as stopped";
    frame(kFrame);
    source->play();
    // The two counted starts are the clip and the one-shot from before the clip was destroyed.
    EXPECT_EQ(Audio::playCount(), 2) << "playing a destroyed clip starts nothing";
}

TEST_F(AudioSourceTest, PlayOnStartPlaysBeforeTheFirstTick) {
    SceneObject* other = Scene::active().createObject("Music");
    auto* music = other->addComponent<AudioSource>();
    music->clip = shortClip.get();
    music->playOnStart = true;
    // Neither adding the component nor setting the flag starts a sound. This lets the flag and the
    // clip be set in any order before the first frame.
    EXPECT_EQ(Audio::playCount(), 0) << "nothing before the first frame";
    frame(kFrame);
    EXPECT_TRUE(music->isPlaying()) << "started before the first frame tick";
    // The fixture's own source takes part in the frame too, so a count of 1 rules it out as a
    // second player.
    EXPECT_EQ(Audio::playCount(), 1) << "the source without playOnStart stayed silent";
}

}  // namespace
