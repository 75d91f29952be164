/*
 * Moves integer switch values to and from the stored settings and converts slider positions into
 * them.
 */
#include "game/audio/AudioSwitches.h"

#include <cmath>
#include <limits>

#include "engine/data/StoredSettings.h"

using engine::StoredSettings;

std::int32_t AudioSwitches::Read(std::string_view key) { return StoredSettings::getInt(key, 1); }

void AudioSwitches::Store(std::string_view key, std::int32_t value) {
    StoredSettings::setInt(key, value);
    StoredSettings::save();
}

std::int32_t AudioSwitches::FromSlider(float value) {
    // NaN would fail both range tests below and reach the cast, whose result is then undefined.
    if (std::isnan(value)) return 0;
    // A double holds both limits exactly; a float would round the upper one.
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    const double v = std::trunc(static_cast<double>(value));
    if (v <= lo) return std::numeric_limits<std::int32_t>::min();
    if (v >= hi) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}
