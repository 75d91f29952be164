#pragma once
// Records what a person did (every event applied to Input, stamped with the frame that took it),
// each frame's duration and the run's seed, in the InputScript format, so that the run replays
// exactly with --input.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/input/InputScript.h"

namespace engine {

class InputRecorder {
public:
    /// Starts recording to a file (plain file path), written by save() and stop(). Positions are
    /// stored in the reference view's units whatever the window size (the size arguments are
    /// accepted for older callers and not needed).
    static void start(const std::string& path, std::optional<std::uint64_t> seed = std::nullopt,
                      int screenWidth = 0, int screenHeight = 0);
    static bool recording();
    /// Adds an applied event; it gets the number of the next frame that begins (called by Input).
    static void record(const InputEvent& event);
    /// Frame `frame` began and lasts `seconds`: stamps the events waiting for a frame (called by Input).
    static void beginFrame(long long frame, float seconds);
    /// What has been recorded so far.
    static const InputScript& script();
    /// Writes the file now; false (logged) when it cannot. Recording goes on.
    static bool save();
    /// Writes the file and stops recording.
    static bool stop();
    /// Stops without writing.
    static void reset();
};

}  // namespace engine
