/*
 * Maps input event types to their data names and back through one shared table.
 */
#include "engine/input/InputEvent.h"

#include <array>
#include <utility>

namespace engine {
namespace {

// The size must equal the number of rows: a missing row would leave a null name for the lookups to
// read.
constexpr std::array<std::pair<InputEventType, const char*>, 10> kNames{{
    {InputEventType::PointerDown, "pointerDown"},
    {InputEventType::PointerUp, "pointerUp"},
    {InputEventType::PointerMove, "pointerMove"},
    {InputEventType::KeyDown, "keyDown"},
    {InputEventType::KeyUp, "keyUp"},
    {InputEventType::PadAxis, "padAxis"},
    {InputEventType::PadDown, "padDown"},
    {InputEventType::PadUp, "padUp"},
    {InputEventType::PadRemoved, "padRemoved"},
    {InputEventType::VirtualAxis, "virtualAxis"},
}};

}  // namespace

const char* inputEventTypeName(InputEventType type) {
    for (const auto& [t, n] : kNames)
        if (t == type) return n;
    return "";
}

// Matching is exact, including case, and out is left unchanged when no name matches.
bool inputEventTypeFromName(const std::string& name, InputEventType& out) {
    for (const auto& [t, n] : kNames)
        if (name == n) {
            out = t;
            return true;
        }
    return false;
}

}  // namespace engine
