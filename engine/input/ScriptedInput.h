#pragma once
// Plays an InputScript (format in InputScript.h) through Input::apply, the path device events
// take, so tests and replays see exactly what a person's input would give. Input::beginFrame()
// delivers the events due in each frame; the main loop asks frameDuration() for the length of each
// frame so that a recorded run repeats its timing, and seed() for its random seed.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/input/InputScript.h"

namespace engine {

class ScriptedInput {
public:
    /// Loads a script file (plain file path) and starts playing it; false (logged) when unreadable.
    static bool load(const std::string& path);
    /// Starts playing a script; replaces one already playing.
    static void play(InputScript script);
    /// True while a script is loaded (device input is then ignored).
    static bool active();
    /// True when every event of the loaded script has been delivered.
    static bool finished();
    /// Recorded duration of a frame (1-based) in seconds; nothing when the script has none for it.
    static std::optional<float> frameDuration(long long frame);
    /// The script's random seed, when it has one.
    static std::optional<std::uint64_t> seed();
    /// The last frame the script names (events or durations); 0 for none or only timed events.
    static long long lastFrame();
    /// Applies every undelivered event due in this frame, in script order (called by Input).
    static void deliverDue(long long frame, double unscaledTime);
    /// Unloads the script.
    static void reset();
};

}  // namespace engine
