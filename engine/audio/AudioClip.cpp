/*
 * Turns WAV or Ogg Vorbis bytes into clips and works out rate, channel count and length without
 * needing an audio device. Assets and generated samples both pass through fromBytes(), which
 * checks the data and keeps it in encoded form. The mixer's decoded chunk is made on first use and
 * can be dropped and rebuilt from those bytes. A registry of live clips lets all chunks be freed
 * before the mixer closes.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <set>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/data/AssetStore.h"

namespace engine {
namespace {

// Holds plain pointers without owning them. fromBytes() adds a clip and the destructor removes it.
std::set<AudioClip*>& liveClips() {
    static std::set<AudioClip*> s;
    return s;
}

// Assembles the value byte by byte, so it works for unaligned data and on hosts of either byte
// order.
std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

struct Info {
    int frequency = 0;
    int channels = 0;
    float length = 0.0f;
};

/// Walks the Ogg pages: the Vorbis identification header gives rate and channels, the last page's
/// granule position the number of samples.
bool oggInfo(const std::vector<std::uint8_t>& b, Info& out) {
    size_t at = 0;
    std::int64_t lastGranule = -1;
    std::uint32_t serial = 0;
    bool first = true;
    // 27 bytes is the fixed part of an Ogg page header. A shorter remainder at the end is ignored.
    while (at + 27 <= b.size()) {
        if (std::memcmp(&b[at], "OggS", 4) != 0) return false;
        const std::uint8_t* p = &b[at];
        std::int64_t granule = 0;
        // The granule position is 8 bytes at offset 6, lowest byte first, so the loop starts from
        // the highest one.
        for (int i = 7; i >= 0; --i) granule = (granule << 8) | p[6 + i];
        const std::uint32_t pageSerial = le32(p + 14);
        const int segments = p[26];
        if (at + 27 + static_cast<size_t>(segments) > b.size()) return false;
        size_t body = 0;
        // The segment table follows the header, and its entries add up to the size of the page
        // body: 255, 255 and 10 give 520 bytes.
        for (int i = 0; i < segments; ++i) body += p[27 + i];
        const size_t data = at + 27 + static_cast<size_t>(segments);
        if (data + body > b.size()) return false;
        if (first) {
            first = false;
            serial = pageSerial;
            // The 16-byte minimum covers the furthest read below, the rate in bytes 12 to 15 of
            // the body.
            if (body < 16 || b[data] != 1 || std::memcmp(&b[data + 1], "vorbis", 6) != 0) return false;
            out.channels = b[data + 11];
            out.frequency = static_cast<int>(le32(&b[data + 12]));
        }
        // Pages of other streams are skipped. A granule of -1 marks a page on which no packet
        // ends, so the last real value is kept.
        if (pageSerial == serial && granule >= 0) lastGranule = granule;
        at = data + body;
    }
    if (out.frequency <= 0 || out.channels <= 0) return false;
    // A granule of 88200 at 44100 Hz gives 2 s. Without a positive granule the length is 0.
    out.length = lastGranule > 0 ? static_cast<float>(static_cast<double>(lastGranule) / out.frequency) : 0.0f;
    return true;
}

bool wavInfo(const std::vector<std::uint8_t>& b, Info& out) {
    SDL_RWops* rw = SDL_RWFromConstMem(b.data(), static_cast<int>(b.size()));
    if (!rw) return false;
    SDL_AudioSpec wav;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // The 1 tells SDL to close the stream itself, on failure too, so rw must not be used or freed
    // afterwards.
    if (!SDL_LoadWAV_RW(rw, 1, &wav, &buf, &len)) return false;
    // Only the decoded length is needed here; the samples can go at once.
    SDL_FreeWAV(buf);
    // One frame holds a sample for each channel: 16-bit stereo takes 4 bytes, so 176400 bytes are
    // 44100 frames, or 1 s at 44100 Hz.
    const int bytesPerFrame = wav.channels * (SDL_AUDIO_BITSIZE(wav.format) / 8);
    if (wav.freq <= 0 || bytesPerFrame <= 0) return false;
    out.frequency = wav.freq;
    out.channels = wav.channels;
    out.length = static_cast<float>(static_cast<double>(len / static_cast<Uint32>(bytesPerFrame)) / wav.freq);
    return true;
}

// Writes the low 16 bits, lowest byte first, as WAV requires on any host. put32() builds on it,
// low half first.
void put16(std::vector<std::uint8_t>& v, std::uint32_t x) {
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
}
void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    put16(v, x & 0xffff);
    put16(v, x >> 16);
}

}  // namespace

AudioClip::~AudioClip() {
    // No voice may keep playing samples that are about to be freed.
    Audio::clipGone(*this);
    if (chunk_) Mix_FreeChunk(chunk_);
    // Without this, releaseAllChunks() would later follow a pointer to a destroyed clip.
    liveClips().erase(this);
}

std::unique_ptr<AudioClip> AudioClip::fromBytes(std::vector<std::uint8_t> bytes, const std::string& name) {
    Info info;
    Format format;
    // The size is tested first because the format tag is read from bytes 8 to 11.
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(&bytes[8], "WAVE", 4) == 0) {
        format = Format::Wav;
        if (!wavInfo(bytes, info)) {
            Log::error("sound '" + name + "': unreadable WAV data (" + SDL_GetError() + ")");
            return nullptr;
        }
    } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        format = Format::Ogg;
        if (!oggInfo(bytes, info)) {
            Log::error("sound '" + name + "': unreadable OGG Vorbis data");
            return nullptr;
        }
    } else {
        Log::error("sound '" + name + "': neither WAV nor OGG");
        return nullptr;
    }
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->setName(name);
    // Moved in only after parsing succeeded. chunk() reads from this buffer, so it has to live as
    // long as the clip.
    clip->bytes_ = std::move(bytes);
    clip->format_ = format;
    clip->frequency_ = info.frequency;
    clip->channels_ = info.channels;
    clip->length_ = info.length;
    liveClips().insert(clip.get());
    return clip;
}

// Wraps 16-bit samples, interleaved by channel, in a WAV header in memory so that they take the
// same path as loaded files.
std::unique_ptr<AudioClip> AudioClip::fromSamples(const std::vector<std::int16_t>& samples, int frequency,
                                                  int channels, const std::string& name) {
    if (frequency <= 0 || channels <= 0) {
        Log::error("sound '" + name + "': frequency and channels must be positive");
        return nullptr;
    }
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> b;
    b.reserve(44 + dataBytes);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // This size leaves out the first 8 bytes of the 44-byte header: 1000 samples are 2000 data
    // bytes, so 2036 is written.
    put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, static_cast<std::uint32_t>(channels));
    put32(b, static_cast<std::uint32_t>(frequency));
    // Bytes per second: 44100 Hz stereo gives 176400. The next field is the size of one frame,
    // here 4.
    put32(b, static_cast<std::uint32_t>(frequency * channels * 2));
    put16(b, static_cast<std::uint32_t>(channels * 2));
    put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, dataBytes);
    // The cast keeps the bit pattern of negative samples, so -1 is stored as two 0xff bytes.
    for (std::int16_t s : samples) put16(b, static_cast<std::uint16_t>(s));
    return fromBytes(std::move(b), name);
}

std::unique_ptr<AudioClip> AudioClip::loadAsset(const std::string& path) {
    auto bytes = AssetStore::readBytes(path);
    if (!bytes) return nullptr;
    return fromBytes(std::move(*bytes), path);
}

Mix_Chunk* AudioClip::chunk() {
    // Decoding waits for an open device, because the mixer converts samples to that device's
    // format. A failed attempt is remembered, so the error is logged once and not on every play.
    if (chunk_ || chunkFailed_ || !Audio::hasDevice()) return chunk_;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    chunk_ = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk_) {
        chunkFailed_ = true;
        Log::error("sound '" + name() + "': the mixer cannot decode it (" + Mix_GetError() + ")");
    }
    return chunk_;
}

// The voices must have ended before this runs, as Audio::close() ensures, because a playing
// channel reads from its chunk.
void AudioClip::releaseAllChunks() {
    for (AudioClip* c : liveClips()) {
        if (c->chunk_) Mix_FreeChunk(c->chunk_);
        c->chunk_ = nullptr;
        // Clearing the failure mark gives the clip another try with the next device.
        c->chunkFailed_ = false;
    }
}

}  // namespace engine
