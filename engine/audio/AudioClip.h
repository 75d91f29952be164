#pragma once
// A sound: the encoded bytes of a WAV or OGG (Vorbis) file, its length and format, and the mixer's
// decoded copy, made on first use while an output device is open.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Asset.h"

struct Mix_Chunk;

namespace engine {

class AudioClip : public Asset {
public:
    enum class Format { Wav, Ogg };

    ~AudioClip() override;

    /// A clip from the bytes of a WAV or OGG file; nullptr (logged under `name`) when they are not one.
    static std::unique_ptr<AudioClip> fromBytes(std::vector<std::uint8_t> bytes, const std::string& name);
    /// A 16-bit WAV clip from interleaved samples (generated sounds, tests).
    static std::unique_ptr<AudioClip> fromSamples(const std::vector<std::int16_t>& samples, int frequency,
                                                  int channels, const std::string& name);
    /// Loads an asset path through the asset store (the store's loader for clips).
    static std::unique_ptr<AudioClip> loadAsset(const std::string& path);

    /// Length in seconds (0 for an empty clip).
    float length() const { return length_; }
    /// Samples per second per channel.
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    Format format() const { return format_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    /// The mixer's decoded copy; nullptr while no device is open or when the mixer cannot decode it.
    Mix_Chunk* chunk();
    /// Frees the decoded copies of every clip (the device is closing).
    static void releaseAllChunks();

private:
    AudioClip() = default;
    std::vector<std::uint8_t> bytes_;
    Format format_ = Format::Wav;
    float length_ = 0.0f;
    int frequency_ = 0;
    int channels_ = 0;
    Mix_Chunk* chunk_ = nullptr;
    bool chunkFailed_ = false;
};

}  // namespace engine
