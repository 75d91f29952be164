#pragma once
// Input for the frame: one primary pointer (left mouse button or the first touch), keys, the named
// axes "Horizontal", "Vertical" and "Jump" (keyboard, game controllers, on-screen buttons), and
// "AimTurn" and "AimPower" (a controller's shoulders and right stick).
//
// Device events reach Input through handleEvent() at any time between frames; they are held back
// until beginFrame(), which the frame loop calls once at the start of every frame (its input hook).
// beginFrame() makes them this frame's state: what went down or up this frame stays true for the
// whole frame, and at most one edge per button is taken each frame (a press and release that
// arrive between the same two frames show as a down frame followed by an up frame).
//
// Screen positions: pointerPosition() is in window coordinates with the origin at the bottom-left
// corner and y up (the convention of camera screen-to-world conversion); pointerWindowPosition()
// is the same point with the origin at the top-left corner and y down (as SDL and interface
// layouts use). toWindowPosition() / fromWindowPosition() convert between the two.
//
// Scripted input (ScriptedInput) and recordings (InputRecorder) use the same path as devices: a
// device event is translated into an InputEvent and applied; a script applies its InputEvents.
// While a script is loaded, device input is ignored so that a run repeats exactly.
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"

union SDL_Event;

namespace engine {

/// How a named axis follows its raw value.
struct AxisSettings {
    float sensitivity = 3.0f;  ///< units per second the smoothed value moves toward a held direction
    float gravity = 3.0f;      ///< units per second the smoothed value falls back to 0 when released
    float deadZone = 0.19f;    ///< controller stick values below this magnitude read as 0
    bool snap = true;          ///< reversing direction jumps the smoothed value to 0 first
    bool positiveOnly = false; ///< values below 0 are dropped (the "Jump" axis)
};

class Input {
public:
    // ---- frame ----
    /// Feeds one SDL event from the window's event pump (every event may be passed; unrelated
    /// ones are ignored). Device events are ignored while a script is loaded.
    static void handleEvent(const SDL_Event& event);
    /// Starts the frame: delivers due scripted events, records for the recorder, makes the held
    /// events this frame's state and advances the axes' smoothing by Time::unscaledDeltaTime().
    static void beginFrame();
    /// Applies one translated event (queued until the next beginFrame, like a device event).
    static void apply(const InputEvent& event);
    /// Forgets all state, queued events, virtual axes, axis settings and controllers, and unloads
    /// the script and recorder without writing (tests).
    static void reset();

    // ---- the primary pointer ----
    /// The pointer went down this frame.
    static bool pointerDown();
    /// The pointer is held this frame (true on the down frame, false on the up frame).
    static bool pointerHeld();
    /// The pointer was released this frame.
    static bool pointerUp();
    /// Last known position; origin bottom-left, y up, window coordinates.
    static Vec2 pointerPosition();
    /// pointerPosition() as a 3D point with z 0 (what camera conversions take).
    static Vec3 pointerPosition3() { return Vec3(pointerPosition(), 0.0f); }
    /// Last known position; origin top-left, y down, window coordinates.
    static Vec2 pointerWindowPosition();
    /// Bottom-left/y-up point to top-left/y-down (and back: the conversion is its own inverse).
    static Vec2 toWindowPosition(Vec2 bottomUp);
    static Vec2 fromWindowPosition(Vec2 topDown) { return toWindowPosition(topDown); }
    /// True when the last pointer input came from a touch (false: mouse or script).
    static bool pointerIsTouch();

    /// Window size in window coordinates (default 1280 x 720). Updated by window resize events;
    /// the window sets it at creation. Touch positions and the y flip use it.
    static void setScreenSize(int width, int height);
    static int screenWidth();
    static int screenHeight();

    // ---- keys ----
    /// Held this frame. kKeyPointer and the mouse pseudo-keys are answered too.
    static bool key(KeyCode key);
    /// Went down this frame.
    static bool keyDown(KeyCode key);
    /// Went up this frame.
    static bool keyUp(KeyCode key);
    /// The same by name: SDL key names ("Space", "Left", "A", "Return"; any case) and the pointer
    /// names "Mouse0" / "mouse 0" (primary pointer), "Mouse1" (right), "Mouse2" (middle).
    /// Unknown names read as not pressed.
    static bool key(std::string_view name) { return key(keyFromName(name)); }
    static bool keyDown(std::string_view name) { return keyDown(keyFromName(name)); }
    static bool keyUp(std::string_view name) { return keyUp(keyFromName(name)); }
    /// The code for a name as above; 0 (SDLK_UNKNOWN) when unknown.
    static KeyCode keyFromName(std::string_view name);
    /// The name of a code ("Space", "Mouse0"); "" for 0.
    static std::string keyName(KeyCode key);

    /// Someone is using a device this frame: an event arrived (pointer, key, controller; not an
    /// on-screen button's virtual axis), or the pointer, a key, a controller button or a stick
    /// pushed past half way is held. Idle timers reset on it.
    static bool anyInput();
    /// The same for keys and controllers only (the pointer left out).
    static bool keyOrPadInput();

    // ---- game controller buttons ----
    /// A button of any controller is held ("a", "b", "x", "y", "start", "back", "leftshoulder",
    /// "rightshoulder", "dpup", ...: the controller database's names).
    static bool padButton(std::string_view name);
    /// A button of any controller went down this frame.
    static bool padButtonDown(std::string_view name);

    // ---- axes ----
    /// Smoothed value in -1..1 (0..1 for "Jump"). Unknown names read 0.
    static float axis(std::string_view name);
    /// Raw value: -1, 0 or 1 from keys, pads' buttons and virtual values; a controller stick's
    /// value past the dead zone when it is the strongest source.
    static float axisRaw(std::string_view name);
    /// Sets the virtual value of an axis (on-screen buttons): held until set again (0 releases).
    /// Takes effect in axisRaw() at once and in axis() from the next beginFrame().
    static void setVirtualAxis(std::string_view name, float value);
    static float virtualAxis(std::string_view name);
    /// Replaces the settings of an axis (creating the axis when it is new, with no key bindings).
    static void setAxisSettings(std::string_view name, const AxisSettings& settings);
    static AxisSettings axisSettings(std::string_view name);

    /// Number of game controllers currently plugged in (opened on hot-plug).
    static int controllerCount();
};

}  // namespace engine
