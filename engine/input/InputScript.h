#pragma once
// A list of timed input events with optional frame durations and seed: the data of scripted input
// (--input FILE) and of recordings (--record FILE). The JSON form:
//
//   {
//     "seed": 7,                       optional: the random seed the run used
//     "screen": [1280, 720],           optional: window size the positions refer to
//     "frames": [0.0167, 0.0171],      optional: duration in seconds of frame 1, 2, ...
//     "events": [
//       {"frame": 3, "type": "pointerDown", "x": 640, "y": 360},
//       {"frame": 4, "type": "pointerMove", "x": 700, "y": 360},
//       {"time": 0.5, "type": "pointerUp", "x": 700, "y": 360},
//       {"frame": 9, "type": "keyDown", "key": "Space"},
//       {"frame": 12, "type": "keyUp", "key": "Space"},
//       {"frame": 20, "type": "padAxis", "pad": 0, "name": "leftx", "value": -1},
//       {"frame": 20, "type": "padDown", "pad": 0, "name": "a"},
//       {"frame": 30, "type": "virtualAxis", "name": "Horizontal", "value": 1}
//     ]
//   }
//
// Each event names either the frame it is delivered in ("frame", 1 is the first frame) or a time
// in unscaled seconds ("time": delivered in the first frame whose end reaches it). Positions are
// window coordinates with the origin top-left and y down. Keys are SDL key names or "Mouse0".
// Types: pointerDown, pointerUp, pointerMove, keyDown, keyUp, padAxis, padDown, padUp, padRemoved,
// virtualAxis. Recordings give every event a frame.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

struct ScriptedEvent {
    long long frame = -1;  ///< frame it is delivered in (1-based), or -1 when timed
    double time = -1.0;    ///< unscaled seconds, used when frame is -1
    InputEvent event;

    friend bool operator==(const ScriptedEvent&, const ScriptedEvent&) = default;
};

class InputScript {
public:
    std::vector<ScriptedEvent> events;
    /// Duration of frame i + 1 in seconds.
    std::vector<float> frameDurations;
    std::optional<std::uint64_t> seed;
    /// Window size the positions refer to (width, height), when known.
    std::optional<std::pair<int, int>> screen;

    /// Parses the JSON form; bad entries are skipped and described in `problems`. Returns nothing
    /// when the text is not a JSON object.
    static std::optional<InputScript> parse(const std::string& text, std::vector<std::string>* problems = nullptr);
    /// Reads a script file; each problem is logged with the path, and a file with any problem
    /// (or unreadable) gives nothing, so a replay never runs with events left out.
    static std::optional<InputScript> readFile(const std::string& path);
    /// The JSON form (frame durations written so that they read back exactly).
    std::string toJson() const;
    /// Writes the JSON form atomically (temporary file, then rename); false (logged) on failure.
    bool writeFile(const std::string& path) const;
};

}  // namespace engine
