// The mixer path, on SDL's dummy audio driver: clips decode, voices take mixer channels, and the
// tracked state matches what the mixer plays.
#include <SDL_mixer.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "InputMediaSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace {

using namespace engine;

class AudioDeviceTest : public mediatest::MediaFixture {
protected:
    void SetUp() override {
        MediaFixture::SetUp();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The driver variable has to be set before this call, because SDL reads it when audio is
        // initialised. The result is kept so that tests can skip where no dummy driver exists.
        opened = Audio::open(true);
    }
    void TearDown() override {
        // Sources go before the clip they point to, and the clip goes before the mixer closes,
        // because it can hold a chunk the mixer decoded.
        Scene::resetAll();
        clip.reset();
        Audio::close();
        ::unsetenv("SDL_AUDIODRIVER");
        MediaFixture::TearDown();
    }
    bool opened = false;
    std::unique_ptr<AudioClip> clip;
};

TEST_F(AudioDeviceTest, VoicesPlayOnMixerChannelsAndStopWithTheirSource) {
    if (!opened) GTEST_SKIP() << "SDL's dummy audio driver is not available here";
    EXPECT_TRUE(Audio::hasDevice()) << "the device is open";
    // One second of a constant value. Only the length and the format matter, since nothing is
    // heard.
    clip = AudioClip::fromSamples(std::vector<std::int16_t>(22050, 1000), 22050, 1, "tone");
    ASSERT_NE(clip->chunk(), nullptr) << "the mixer decodes the clip";
    auto* source = Scene::active().createObject("Speaker")->addComponent<AudioSource>();
    source->clip = clip.get();
    source->loop = true;
    source->play();
    // Together with the looping clip this makes 41 voices, which forces the channel count to grow.
    for (int i = 0; i < 40; ++i) source->playOneShot(clip.get());
    // Passing -1 asks SDL_mixer about all channels and returns how many are in use.
    EXPECT_EQ(Mix_Playing(-1), 41) << "every voice has a channel of its own, more than the first 32";
    source->pause();
    EXPECT_EQ(Mix_Paused(-1), 41) << "pausing the source pauses its channels";
    source->resume();
    source->stop();
    EXPECT_EQ(Mix_Playing(-1), 0) << "stopping the source halts its channels";
    source->play();
    EXPECT_EQ(Mix_Playing(-1), 1) << "a freed channel is used again";
    // TearDown closes the output again, so a second close must do no harm.
    Audio::close();
    EXPECT_FALSE(Audio::hasDevice()) << "closed";
    EXPECT_EQ(Audio::voiceCount(), 0) << "closing ends every voice";
    source->play();
    EXPECT_TRUE(source->isPlaying()) << "after closing, the silent output takes over";
}

TEST_F(AudioDeviceTest, UndecodableClipsStaySilentButTracked) {
    if (!opened) GTEST_SKIP() << "SDL's dummy audio driver is not available here";
    // A stream with a valid identification page but no audio packets.
    std::vector<std::uint8_t> ogg = {'O', 'g', 'g', 'S', 0, 2};
    // Zeros for the granule position (8 bytes), serial, sequence number and checksum (4 bytes
    // each). One segment of 30 bytes follows.
    for (int i = 0; i < 20; ++i) ogg.push_back(0);
    ogg.push_back(1);
    ogg.push_back(30);
    // The bytes 0x22 0x56 0 0 are the sample rate with the lowest byte first: 0x5622 is 22050.
    std::vector<std::uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 1, 0x22, 0x56, 0, 0};
    id.resize(30, 0);
    ogg.insert(ogg.end(), id.begin(), id.end());
    clip = AudioClip::fromBytes(ogg, "hollow.ogg");
    ASSERT_TRUE(clip) << "the header reads";
    auto* source = Scene::active().createObject("Speaker")->addComponent<AudioSource>();
    source->clip = clip.get();
    source->loop = true;
    Log::Capture log;
    source->play();
    EXPECT_TRUE(log.contains(LogLevel::Error, "hollow.ogg")) << "the mixer's refusal is logged";
    EXPECT_TRUE(source->isPlaying()) << "the source still reads as playing";
    // The source's state and the mixer's are separate: isPlaying() is true although no channel was
    // taken.
    EXPECT_EQ(Mix_Playing(-1), 0) << "but no channel plays";
}

}  // namespace
