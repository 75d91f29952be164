#include "game/audio/AudioSwitches.h"

#include <cmath>
#include <limits>

#include "engine/data/StoredSettings.h"

using engine::StoredSettings;

std::int32_t AudioSwitches::Music() { return StoredSettings::getInt(MusicKey, 1); }
std::int32_t AudioSwitches::Sound() { return StoredSettings::getInt(SoundKey, 1); }

void AudioSwitches::StoreMusic(std::int32_t value) {
    StoredSettings::setInt(MusicKey, value);
    StoredSettings::save();
}

void AudioSwitches::StoreSound(std::int32_t value) {
    StoredSettings::setInt(SoundKey, value);
    StoredSettings::save();
}

std::int32_t AudioSwitches::FromSlider(float value) {
    if (std::isnan(value)) return 0;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    const double v = std::trunc(static_cast<double>(value));
    if (v <= lo) return std::numeric_limits<std::int32_t>::min();
    if (v >= hi) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}
