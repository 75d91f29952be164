#pragma once
// One input happening, already translated from the device: the form in which device events,
// scripted input and recordings all reach Input.
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace engine {

/// An SDL key code (SDL_Keycode), or one of the pointer pseudo-keys below.
using KeyCode = std::int32_t;
/// Pseudo-key for the primary pointer (left mouse button or the first touch).
constexpr KeyCode kKeyPointer = -1;
/// Pseudo-keys for the right and middle mouse buttons.
constexpr KeyCode kKeyMouseRight = -2;
constexpr KeyCode kKeyMouseMiddle = -3;

enum class InputEventType {
    PointerDown,  ///< primary pointer pressed at `position`
    PointerUp,    ///< primary pointer released at `position`
    PointerMove,  ///< primary pointer moved to `position` (hover or drag)
    KeyDown,      ///< `key` pressed (repeats are not events)
    KeyUp,        ///< `key` released
    PadAxis,      ///< controller `pad`'s axis `name` ("leftx", "lefty", ...) now reads `value` in -1..1
    PadDown,      ///< controller `pad`'s button `name` ("a", "dpleft", ...) pressed
    PadUp,        ///< controller `pad`'s button `name` released
    PadRemoved,   ///< controller `pad` unplugged: its axes and buttons read as released
    VirtualAxis,  ///< the virtual value of axis `name` set to `value` (scripts only)
};

struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    /// Window coordinates, origin at the top-left corner, y down (as the window reports them).
    Vec2 position{0.0f, 0.0f};
    /// Pointer events: the pointer is a touch (false: mouse or script).
    bool touch = false;
    KeyCode key = 0;
    int pad = 0;
    std::string name;
    float value = 0.0f;

    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

/// Data name of an event type ("pointerDown", "keyUp", "padAxis", ...).
const char* inputEventTypeName(InputEventType type);
/// The type with that data name; false when the name is unknown.
bool inputEventTypeFromName(const std::string& name, InputEventType& out);

}  // namespace engine
