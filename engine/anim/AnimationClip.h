#pragma once
// An animation: sprite frames by asset path shown at a frame rate, looping or not, and events at
// times that call an operation by name on the animated object's components. Loaded from JSON:
//
//   {
//     "frames": ["sprites/player/walk_0.png", "sprites/player/walk_1.png"],
//     "frameRate": 12,                 frames per second (default 12)
//     "loop": true,                    default true
//     "length": 0.5,                   optional seconds; default frames / frameRate
//     "events": [
//       {"time": 0.25, "function": "Player_Idle"},
//       {"time": 0.4, "function": "TakeDamage", "int": 3},      or "float": 1.5 / "string": "x"
//     ]
//   }
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Asset.h"

namespace engine {

struct AnimationEvent {
    enum class Argument { None, Int, Float, String };
    float time = 0.0f;      ///< seconds from the clip's start, within 0..length
    std::string function;   ///< operation (or any registered method) called on the object's components
    Argument argument = Argument::None;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

class AnimationClip : public Asset {
public:
    std::vector<std::string> frames;  ///< sprite asset paths, shown in order
    float frameRate = 12.0f;          ///< frames per second (> 0)
    bool loop = true;
    std::vector<AnimationEvent> events;  ///< sorted by time

    /// Seconds one pass lasts: the explicit length, or frames / frameRate.
    float length() const;
    void setLength(float seconds) { length_ = seconds; }
    /// Frame index shown at `seconds` into one pass (clamped to the last frame); -1 without frames.
    int frameAt(float seconds) const;
    /// Sorts the events by time and clamps their times into 0..length.
    void normalise();

    /// A clip from the JSON form above; nullptr (logged under `name`) when it is not usable.
    static std::unique_ptr<AnimationClip> parse(const std::string& text, const std::string& name);
    /// Loads an asset path through the asset store (the store's loader for animation clips).
    static std::unique_ptr<AnimationClip> loadAsset(const std::string& path);

private:
    float length_ = -1.0f;
};

}  // namespace engine
