#pragma once
// The music and sound-effect switches kept in the stored settings. Absent means on (1); only a
// stored value of exactly 1 counts as on. Every write is saved to disk at once, so a switch
// survives the end of the program.
#include <cstdint>
#include <string_view>

class AudioSwitches {
public:
    /// Stored-settings key of the music switch.
    static constexpr std::string_view MusicKey = "pref_music";
    /// Stored-settings key of the sound-effect switch.
    static constexpr std::string_view SoundKey = "pref_sound";

    /// The value stored under a switch key; 1 when absent.
    static std::int32_t Read(std::string_view key);
    /// Stores a switch value and writes the stored settings to disk.
    static void Store(std::string_view key, std::int32_t value);

    /// The stored music value; 1 when absent.
    static std::int32_t Music() { return Read(MusicKey); }
    /// The stored sound-effect value; 1 when absent.
    static std::int32_t Sound() { return Read(SoundKey); }
    static bool MusicOn() { return Music() == 1; }
    static bool SoundOn() { return Sound() == 1; }

    static void StoreMusic(std::int32_t value) { Store(MusicKey, value); }
    static void StoreSound(std::int32_t value) { Store(SoundKey, value); }

    /// A slider value as stored: truncated toward zero (0.9 gives 0, so only a full slider is on);
    /// NaN gives 0 and values beyond the integer range are clamped.
    static std::int32_t FromSlider(float value);
};
