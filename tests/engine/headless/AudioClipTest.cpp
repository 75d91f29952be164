// Sound clips: WAV and OGG headers read without a device, bad data refused, loading through the
// asset store and audio sources from scene files.
#include <cstring>
#include <memory>
#include <vector>

#include "InputMediaSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/TypeRegistry.h"

namespace {

using namespace engine;

// Adds nothing to the base fixture and opens no audio device, so clips are judged by their headers
// alone.
class AudioClipTest : public mediatest::MediaFixture {};

/// One Ogg page with a single packet.
void oggPage(std::vector<std::uint8_t>& out, std::int64_t granule, std::uint32_t serial,
             const std::vector<std::uint8_t>& body) {
    // The capture pattern that marks the start of every Ogg page.
    const std::uint8_t head[4] = {'O', 'g', 'g', 'S'};
    out.insert(out.end(), head, head + 4);
    // This zero is the stream structure version and the next one the header type flags.
    out.push_back(0);
    out.push_back(0);
    // The granule position is stored as 64 bits, lowest byte first. Going through an unsigned type
    // makes -1 come out as eight 0xFF bytes.
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(granule) >> (8 * i)));
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(serial >> (8 * i)));
    for (int i = 0; i < 8; ++i) out.push_back(0);  // sequence number and checksum
    // One segment, whose length is the next byte. A body must stay under 255 bytes, because a
    // value of 255 would mean that the packet continues in another segment.
    out.push_back(1);
    out.push_back(static_cast<std::uint8_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
}

// Builds just enough of a Vorbis stream for its headers to be read. The bodies after the first
// page are filler bytes and could not be decoded.
std::vector<std::uint8_t> vorbisStream(int channels, std::uint32_t rate, std::int64_t samples) {
    // A Vorbis identification packet: type 1, the word "vorbis", a four-byte version of 0 and the
    // channel count. The sample rate follows, lowest byte first.
    std::vector<std::uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, static_cast<std::uint8_t>(channels)};
    for (int i = 0; i < 4; ++i) id.push_back(static_cast<std::uint8_t>(rate >> (8 * i)));
    // The identification packet has a fixed size of 30 bytes. The bitrate, block size and framing
    // fields are left at 0 here.
    id.resize(30, 0);
    std::vector<std::uint8_t> out;
    oggPage(out, 0, 77, id);
    oggPage(out, -1, 77, std::vector<std::uint8_t>(40, 3));  // a page that ends no packet
    oggPage(out, samples / 2, 77, std::vector<std::uint8_t>(40, 4));
    // Taking the length from this page would give ten times the right value, 20 s instead of 2 s
    // in the test below. A reader has to compare serial numbers to pass over it.
    oggPage(out, samples * 10, 78, std::vector<std::uint8_t>(10, 5));  // another stream's page
    oggPage(out, samples, 77, std::vector<std::uint8_t>(20, 6));
    return out;
}

TEST_F(AudioClipTest, WavAndOggHeadersGiveFormatAndLength) {
    // The samples are interleaved, so 6000 values in two channels make 3000 frames.
    auto wav = AudioClip::fromSamples(std::vector<std::int16_t>(2 * 3000), 1000, 2, "stereo");
    ASSERT_TRUE(wav) << "generated samples make a clip";
    EXPECT_EQ(wav->format(), AudioClip::Format::Wav) << "WAV data";
    EXPECT_EQ(wav->channels(), 2) << "two channels";
    EXPECT_EQ(wav->frequency(), 1000) << "frequency from the header";
    EXPECT_FLOAT_EQ(wav->length(), 3.0f) << "3000 frames at 1000 Hz";

    // 44100 samples at 22050 Hz give 2 s.
    auto ogg = AudioClip::fromBytes(vorbisStream(1, 22050, 44100), "tune.ogg");
    ASSERT_TRUE(ogg) << "a Vorbis stream makes a clip";
    EXPECT_EQ(ogg->format(), AudioClip::Format::Ogg) << "OGG data";
    EXPECT_EQ(ogg->frequency(), 22050) << "rate from the identification header";
    EXPECT_FLOAT_EQ(ogg->length(), 2.0f) << "the last page of the stream gives the sample count";
    EXPECT_EQ(ogg->chunk(), nullptr) << "no decoded copy without a device";
}

TEST_F(AudioClipTest, BadDataIsRefusedAndLogged) {
    std::vector<std::uint8_t> truncatedOgg = vorbisStream(2, 44100, 100);
    // Cuts into the 20-byte body of the last page, so that page promises more bytes than are
    // there.
    truncatedOgg.resize(truncatedOgg.size() - 5);
    std::vector<std::uint8_t> notVorbis = vorbisStream(2, 44100, 100);
    // The page header takes 27 bytes and its segment table one more, so the packet starts at 28.
    // Offset 28 is the packet type and 29 the "v" of "vorbis".
    notVorbis[28 + 1] = 'X';  // the identification header's magic
    std::vector<std::uint8_t> truncatedWav = AudioClip::fromSamples(std::vector<std::int16_t>(100), 8000, 1, "w")->bytes();
    // 30 bytes are fewer than the 44 of a plain WAV header, so the data ends before any sample.
    truncatedWav.resize(30);
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
        {"truncated ogg", truncatedOgg},
        {"not vorbis", notVorbis},
        {"truncated wav", truncatedWav},
    };
    for (const auto& [name, bytes] : cases) {
        // A new capture for each case keeps an earlier case's message from satisfying the check.
        Log::Capture log;
        EXPECT_EQ(AudioClip::fromBytes(bytes, name), nullptr) << name << " is not a clip";
        EXPECT_TRUE(log.contains(LogLevel::Error, name)) << name << ": the refusal is logged with the clip's name";
    }
    EXPECT_EQ(AudioClip::fromSamples({1, 2}, 0, 1, "zero rate"), nullptr) << "a rate of 0 is refused";
}

TEST_F(AudioClipTest, ClipsLoadThroughTheAssetStoreAndSourcesFromScenes) {
    const auto wav = AudioClip::fromSamples(std::vector<std::int16_t>(500), 1000, 1, "beep")->bytes();
    // The string is built from a pair of iterators, so zero bytes in the WAV data are kept instead
    // of ending it.
    writeFile("sounds/beep.wav", std::string(wav.begin(), wav.end()));
    writeFile("scenes/Speakers.json", R"({"objects": [{"name": "Music", "components": [
        {"type": "AudioSource", "clip": "sounds/beep.wav", "loop": true, "volume": 0.25, "playOnStart": true,
         "maxDistance": 7500}]}]})");

    Ref<AudioClip> clip = AssetStore::load<AudioClip>("sounds/beep.wav");
    ASSERT_TRUE(clip) << "the clip loads by asset path";
    EXPECT_EQ(clip->path(), "sounds/beep.wav") << "and keeps its path";
    EXPECT_FLOAT_EQ(clip->length(), 0.5f) << "500 samples at 1000 Hz";
    {
        Log::Capture log;
        EXPECT_FALSE(AssetStore::load<AudioClip>("sounds/none.wav")) << "a missing clip is empty";
        EXPECT_TRUE(log.contains(LogLevel::Error, "sounds/none.wav")) << "and logged";
    }

    ASSERT_TRUE(Scene::active().loadNow("Speakers")) << "the scene loads";
    auto* music = Scene::active().find("Music")->getComponent<AudioSource>();
    ASSERT_NE(music, nullptr) << "the source is created by its registered name";
    // Address equality shows that the scene got the same loaded clip and not a second one.
    EXPECT_EQ(music->clip.get(), clip.get()) << "the clip field names the loaded asset";
    EXPECT_TRUE(music->loop) << "loop read";
    EXPECT_FLOAT_EQ(music->maxDistance, 7500.0f) << "maxDistance read";
    // playOnStart takes effect once a frame runs. The clip loops, so it is still playing
    // afterwards.
    frame(0.1f);
    EXPECT_TRUE(music->isPlaying()) << "playOnStart from the scene plays";
    // Stops the test here if nothing was logged, since the next lines read entry 0.
    ASSERT_EQ(Audio::recentPlays().size(), 1u) << "one start";
    EXPECT_EQ(Audio::recentPlays()[0].clip, "sounds/beep.wav") << "logged by asset path";
    EXPECT_FLOAT_EQ(Audio::recentPlays()[0].volume, 0.25f) << "at the scene's volume";

    const MethodInfo* stop = TypeRegistry::instance().find("AudioSource")->method("Stop");
    ASSERT_NE(stop, nullptr) << "Stop is a bindable operation";
    EXPECT_TRUE(stop->isOperation) << "registered as an operation";
    stop->call(*music, {});
    EXPECT_FALSE(music->isPlaying()) << "the bound operation stops the music";
}

}  // namespace
