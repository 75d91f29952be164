#pragma once
// A list of timed input events with optional frame durations and seed: the data of scripted input
// (--input FILE) and of recordings (--record FILE). The JSON form:
//
//   {
//     "seed": 7,                       optional: the random seed the run used
//     "screen": [1280, 720],           optional, older scripts: positions are pixels of a window
//                                      of this size (see "Positions" below)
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
// in unscaled seconds ("time": delivered in the first frame whose end reaches it).
//
// Positions have the origin top-left and y down, in the units of a reference view of 1280 x 720
// (kReferenceWidth x kReferenceHeight): the view is fitted to the window by its height and centred
// across it, which is how cameras (a fixed view height) and the interface's reference layout see
// the window. So a script hits the same place in the world at any window size; a wider window
// shows more to both sides (x below 0 or above 1280 is still inside it), a narrower one less. A
// script with "screen" [W, H] gives its positions in pixels of a W x H window instead; they are
// fitted to the window the same way, so such a script plays at any size too. Keys are SDL key
// names ("Space", "Left", "Escape", "A") or "Mouse0".
// Types: pointerDown, pointerUp, pointerMove, keyDown, keyUp, padAxis, padDown, padUp, padRemoved,
// virtualAxis. Recordings give every event a frame.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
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
    /// The reference view of script positions, fitted to the window by its height.
    static constexpr int kReferenceWidth = 1280;
    static constexpr int kReferenceHeight = 720;

    /// A script position (top-left origin, y down) in a view of `from` to window coordinates of a
    /// window of `width` x `height`: scaled by the heights' ratio and centred across the width.
    static Vec2 toWindow(Vec2 position, std::pair<int, int> from, int width, int height);
    /// The inverse of toWindow().
    static Vec2 fromWindow(Vec2 window, std::pair<int, int> to, int width, int height);

    /// Scripts nested deeper than this (arrays and objects) are refused as unreadable.
    static constexpr int MaxNesting = 64;

    std::vector<ScriptedEvent> events;
    /// Duration of frame i + 1 in seconds.
    std::vector<float> frameDurations;
    std::optional<std::uint64_t> seed;
    /// Window size (width, height) the positions are pixels of; unset: the reference view.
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
