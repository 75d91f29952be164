/*
 * Collects input events in a queue and turns them into one consistent snapshot per frame.
 * handleEvent translates SDL events and hands them to apply, which drops repeated presses and
 * releases, passes the rest to a running recorder and queues them. beginFrame then moves the queue
 * into the held and edge state through takeQueue and advances the smoothed axes, and the queries
 * read that result. All of it lives in the one State returned by state(), which has no locking, so
 * calls must not overlap between threads.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/ScriptedInput.h"

namespace engine {
namespace {

// Sources of one named axis. Keys and buttons on a side are alternatives: one held source is
// enough, and holding both sides cancels to 0.
struct AxisBinding {
    AxisSettings settings;
    std::vector<KeyCode> negativeKeys, positiveKeys;
    std::vector<std::string> negativeButtons, positiveButtons;  // controller buttons
    std::string stick;                                          // controller axis ("" for none)
    bool invertStick = false;
    // Carried from frame to frame and advanced by smooth(); axis() returns it.
    float smoothed = 0.0f;
    float virtualValue = 0.0f;
};

// Last reported state of one controller. Values stay until another event changes them, so a stick
// held still keeps its reading.
struct PadState {
    std::map<std::string, float> axes;
    std::set<std::string> buttons;
};

struct State {
    std::deque<InputEvent> queue;
    // This frame's pointer.
    bool held = false, downEdge = false, upEdge = false, touch = false;
    // Origin top-left, y down, as the events carry it; pointerPosition() flips it on reading.
    Vec2 position{0.0f, 0.0f};
    // What the pointer and keys will be once the queue is taken (filters repeated edges).
    bool heldAfterQueue = false;
    // Runs ahead of keysHeld: apply updates it when an event is queued, takeQueue updates keysHeld
    // when the event is taken.
    std::set<KeyCode> keysAfterQueue;
    // This frame's keys.
    std::set<KeyCode> keysHeld, keysDown, keysUp;
    std::map<int, PadState> pads;
    // Controller buttons (any controller) that went down this frame.
    std::set<std::string, std::less<>> padButtonsDown;
    // A device or scripted event (not an on-screen button's virtual axis) arrived for this frame.
    bool activity = false;
    // A key or controller event (a stick pushed past half way) arrived for this frame.
    bool keyOrPadActivity = false;
    // Open SDL handles by joystick instance id. Plain pointers, so closeController and reset must
    // close them.
    std::map<int, SDL_GameController*> opened;
    // std::less<> lets find() take a string_view without building a string.
    std::map<std::string, AxisBinding, std::less<>> axes;
    std::set<std::string, std::less<>> warnedAxes;
    int width = 1280, height = 720;
    bool fingerActive = false;
    // Meaningful only while fingerActive is true.
    SDL_FingerID finger = 0;
};

// Takes the State as a parameter because state() calls it while its static is still being
// initialised; calling state() from here would re-enter that initialisation.
void defineAxes(State& s) {
    AxisBinding h;
    h.negativeKeys = {SDLK_LEFT, SDLK_a};
    h.positiveKeys = {SDLK_RIGHT, SDLK_d};
    h.negativeButtons = {"dpleft"};
    h.positiveButtons = {"dpright"};
    h.stick = "leftx";
    s.axes["Horizontal"] = h;

    AxisBinding v;
    v.negativeKeys = {SDLK_DOWN, SDLK_s};
    v.positiveKeys = {SDLK_UP, SDLK_w};
    v.negativeButtons = {"dpdown"};
    v.positiveButtons = {"dpup"};
    v.stick = "lefty";
    v.invertStick = true;  // controller sticks read positive downward
    s.axes["Vertical"] = v;

    AxisBinding j;
    j.positiveKeys = {SDLK_SPACE};
    j.positiveButtons = {"a"};
    // Without this, a negative virtual value would come through as a negative jump.
    j.settings.positiveOnly = true;
    s.axes["Jump"] = j;

    // Aiming without a pointer on a controller: the shoulders or the right stick turn the aim,
    // the right stick's up and down set the power.
    AxisBinding turn;
    turn.positiveButtons = {"leftshoulder"};
    turn.negativeButtons = {"rightshoulder"};
    turn.stick = "rightx";
    turn.invertStick = true;  // pushing right lowers a shot to the right
    s.axes["AimTurn"] = turn;

    // The stick is the only binding. While it is past the dead zone the axis follows it directly;
    // back in the dead zone the value falls to 0 at the gravity rate, so from 1 at the default 3
    // per second it takes a third of a second.
    AxisBinding power;
    power.stick = "righty";
    power.invertStick = true;
    s.axes["AimPower"] = power;
}

State& state() {
    static State s = [] {
        State st;
        defineAxes(st);
        return st;
    }();
    return s;
}

// Returns null for an unknown name and warns the first time only, so a query made every frame does
// not flood the log. The pointer stays valid when other axes are added, since map nodes do not
// move, but not across reset().
AxisBinding* findAxis(std::string_view name) {
    State& s = state();
    auto it = s.axes.find(name);
    if (it != s.axes.end()) return &it->second;
    if (s.warnedAxes.insert(std::string(name)).second)
        Log::warning("input axis '" + std::string(name) + "' is not defined; it reads 0");
    return nullptr;
}

// The analog flag tells smooth() that a stick won, in which case the value is used without
// smoothing.
struct RawValue {
    float value = 0.0f;
    bool analog = false;
};

// Combines all sources of an axis over all controllers. Digital sources are merged first, then the
// virtual value and the strongest stick each replace the result only if strictly larger in
// magnitude. With a key giving 1 and a stick at 0.8 the key wins; with no key and a virtual value
// of 0.3 the stick wins.
RawValue rawOf(const AxisBinding& a) {
    const State& s = state();
    float digital = 0.0f;
    bool pos = false, neg = false;
    for (KeyCode k : a.positiveKeys) pos = pos || s.keysHeld.count(k);
    for (KeyCode k : a.negativeKeys) neg = neg || s.keysHeld.count(k);
    float stick = 0.0f;
    for (const auto& [id, pad] : s.pads) {
        for (const auto& b : a.positiveButtons) pos = pos || pad.buttons.count(b);
        for (const auto& b : a.negativeButtons) neg = neg || pad.buttons.count(b);
        if (!a.stick.empty()) {
            auto it = pad.axes.find(a.stick);
            if (it != pad.axes.end()) {
                float v = a.invertStick ? -it->second : it->second;
                // The value is cut off, not rescaled: with a dead zone of 0.19, a reading of 0.18
                // becomes 0 and 0.20 stays 0.20.
                if (std::fabs(v) < a.settings.deadZone) v = 0.0f;
                // Of several controllers the one pushed furthest counts; the sticks are not added
                // up.
                if (std::fabs(v) > std::fabs(stick)) stick = v;
            }
        }
    }
    digital = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
    RawValue r;
    // Keys and buttons win over the virtual value, which wins over a stick of equal strength.
    r.value = digital;
    if (std::fabs(a.virtualValue) > std::fabs(r.value)) r.value = a.virtualValue;
    if (std::fabs(stick) > std::fabs(r.value)) {
        r.value = stick;
        r.analog = true;
    }
    // Needed because a VirtualAxis event stores its value without limiting it.
    r.value = std::clamp(r.value, -1.0f, 1.0f);
    if (a.settings.positiveOnly) r.value = std::max(0.0f, r.value);
    return r;
}

// Steps toward the target without passing it: from 0.98 to 1 with a step of 0.05 gives 1, not
// 1.03. The step must not be negative.
float moveToward(float from, float to, float step) {
    if (from < to) return std::min(from + step, to);
    return std::max(from - step, to);
}

// Advances one axis by one frame. With the default sensitivity of 3 and a dt of 0.02 s, a held key
// adds 0.06 per frame, so the value goes 0, 0.06, 0.12 and so on up to 1.
void smooth(AxisBinding& a, float dt) {
    const RawValue raw = rawOf(a);
    if (raw.analog) {
        a.smoothed = raw.value;
        return;
    }
    if (raw.value == 0.0f) {
        a.smoothed = moveToward(a.smoothed, 0.0f, a.settings.gravity * dt);
        return;
    }
    // Reversing starts from the centre: at 0.6 with the opposite key held, the value becomes 0
    // here and the next line already moves it to the other side in the same frame.
    if (a.settings.snap && a.smoothed != 0.0f && (a.smoothed > 0.0f) != (raw.value > 0.0f)) a.smoothed = 0.0f;
    a.smoothed = moveToward(a.smoothed, raw.value, a.settings.sensitivity * dt);
}

/// Takes queued events into this frame until a second edge of the same button would be needed.
void takeQueue(State& s) {
    bool pointerEdge = false;
    std::set<KeyCode> keyEdges;
    while (!s.queue.empty()) {
        // A reference into the queue, valid only until pop_front at the end of the loop. The early
        // returns below skip that pop, so the event is the first one seen next frame.
        const InputEvent& e = s.queue.front();
        if (e.type != InputEventType::VirtualAxis) s.activity = true;
        // Mouse buttons other than the pointer arrive as keys with negative codes: not keyboard use.
        if (((e.type == InputEventType::KeyDown || e.type == InputEventType::KeyUp) && e.key > 0) ||
            e.type == InputEventType::PadDown ||
            e.type == InputEventType::PadUp || (e.type == InputEventType::PadAxis && std::fabs(e.value) > 0.5f))
            s.keyOrPadActivity = true;
        switch (e.type) {
            case InputEventType::PointerDown:
            case InputEventType::PointerUp: {
                // A second pointer event after an edge ends the whole take, which keeps the order
                // of everything behind it. A press, release and press between two frames thus show
                // as down, up and down in three successive frames.
                if (pointerEdge) return;
                const bool down = e.type == InputEventType::PointerDown;
                if (down != s.held) {
                    s.held = down;
                    (down ? s.downEdge : s.upEdge) = true;
                    pointerEdge = true;
                }
                s.position = e.position;
                s.touch = e.touch;
                break;
            }
            case InputEventType::PointerMove:
                s.position = e.position;
                s.touch = e.touch;
                break;
            case InputEventType::KeyDown:
            case InputEventType::KeyUp: {
                // The same rule for each key. For A down, A up, B down, this frame takes A down,
                // and the next takes A up together with B down.
                if (keyEdges.count(e.key)) return;
                const bool down = e.type == InputEventType::KeyDown;
                if (down != static_cast<bool>(s.keysHeld.count(e.key))) {
                    if (down) {
                        s.keysHeld.insert(e.key);
                        s.keysDown.insert(e.key);
                    } else {
                        s.keysHeld.erase(e.key);
                        s.keysUp.insert(e.key);
                    }
                    keyEdges.insert(e.key);
                }
                break;
            }
            case InputEventType::PadAxis:
                // operator[] creates the controller's entry on its first event.
                s.pads[e.pad].axes[e.name] = std::clamp(e.value, -1.0f, 1.0f);
                break;
            case InputEventType::PadDown:
                // Only a change from released to held counts as going down. Controller buttons do
                // not end the take, so a press and release queued together leave the name in
                // padButtonsDown although the button is no longer held.
                if (s.pads[e.pad].buttons.insert(e.name).second) s.padButtonsDown.insert(e.name);
                break;
            case InputEventType::PadUp:
                s.pads[e.pad].buttons.erase(e.name);
                break;
            case InputEventType::PadRemoved:
                s.pads.erase(e.pad);
                break;
            case InputEventType::VirtualAxis:
                // An unknown axis name is ignored here without a warning.
                if (auto it = s.axes.find(e.name); it != s.axes.end()) it->second.virtualValue = e.value;
                break;
        }
        s.queue.pop_front();
    }
}

KeyCode mouseKey(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return kKeyPointer;
        case SDL_BUTTON_RIGHT: return kKeyMouseRight;
        case SDL_BUTTON_MIDDLE: return kKeyMouseMiddle;
        // handleEvent drops code 0, so other mouse buttons produce no event.
        default: return 0;
    }
}

InputEvent pointerEvent(InputEventType type, Vec2 at, bool touch) {
    InputEvent e;
    e.type = type;
    e.position = at;
    e.touch = touch;
    return e;
}

InputEvent keyEvent(InputEventType type, KeyCode key) {
    InputEvent e;
    e.type = type;
    e.key = key;
    return e;
}

/// Releases everything held (the window lost focus: its key-up events will never come).
void releaseAll(State& s) {
    if (s.heldAfterQueue) Input::apply(pointerEvent(InputEventType::PointerUp, s.position, s.touch));
    // A copy, because apply erases from keysAfterQueue while the loop runs.
    const std::set<KeyCode> held = s.keysAfterQueue;
    for (KeyCode k : held)
        if (k != kKeyPointer) Input::apply(keyEvent(InputEventType::KeyUp, k));
}

// Takes a device index, which is what SDL's added event carries; the instance id used as the key
// everywhere else is known only after opening.
void openController(int deviceIndex) {
    State& s = state();
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        Log::warning(std::string("game controller could not be opened: ") + SDL_GetError());
        return;
    }
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    if (s.opened.count(id)) {
        // Opening a controller again returns the same handle with its reference count raised, so
        // this close gives back just the extra reference.
        SDL_GameControllerClose(gc);
        return;
    }
    s.opened[id] = gc;
    Log::info(std::string("game controller connected: ") + (SDL_GameControllerName(gc) ? SDL_GameControllerName(gc) : "?"));
}

void closeController(int instanceId) {
    State& s = state();
    auto it = s.opened.find(instanceId);
    if (it == s.opened.end()) return;
    SDL_GameControllerClose(it->second);
    s.opened.erase(it);
}

}  // namespace

void Input::handleEvent(const SDL_Event& ev) {
    State& s = state();
    // Window size and controller connections are followed even while a script is loaded; only
    // events that would change the script's input are held back.
    const bool scripted = ScriptedInput::active();
    switch (ev.type) {
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) setScreenSize(ev.window.data1, ev.window.data2);
            else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !scripted) releaseAll(s);
            return;
        case SDL_CONTROLLERDEVICEADDED:
            openController(ev.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED: {
            closeController(ev.cdevice.which);
            // The handle is closed either way, but the removal must not clear controller state
            // that the script has set.
            if (scripted) return;
            InputEvent e;
            e.type = InputEventType::PadRemoved;
            e.pad = ev.cdevice.which;
            apply(e);
            return;
        }
        default:
            break;
    }
    if (scripted) return;

    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID) return;  // already seen as a touch
            const KeyCode k = mouseKey(ev.button.button);
            const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
            const Vec2 at(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
            if (k == kKeyPointer) {
                if (s.fingerActive) return;  // a touch owns the pointer
                apply(pointerEvent(down ? InputEventType::PointerDown : InputEventType::PointerUp, at, false));
            } else if (k != 0) {
                apply(keyEvent(down ? InputEventType::KeyDown : InputEventType::KeyUp, k));
            }
            return;
        }
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID || s.fingerActive) return;
            apply(pointerEvent(InputEventType::PointerMove,
                               Vec2(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)), false));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // made up from the mouse
            // SDL reports touches as fractions of the window: (0.5, 0.25) in 1280 x 720 becomes
            // (640, 180).
            const Vec2 at(ev.tfinger.x * static_cast<float>(s.width), ev.tfinger.y * static_cast<float>(s.height));
            if (ev.type == SDL_FINGERDOWN) {
                if (s.fingerActive) return;  // only the first finger is the pointer
                s.fingerActive = true;
                s.finger = ev.tfinger.fingerId;
                apply(pointerEvent(InputEventType::PointerDown, at, true));
            } else if (s.fingerActive && ev.tfinger.fingerId == s.finger) {
                if (ev.type == SDL_FINGERUP) {
                    // Frees the pointer for the mouse or the next finger put down. Fingers already
                    // on the screen cannot take it over, as only a finger-down event claims it.
                    s.fingerActive = false;
                    apply(pointerEvent(InputEventType::PointerUp, at, true));
                } else {
                    apply(pointerEvent(InputEventType::PointerMove, at, true));
                }
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (ev.key.repeat) return;
            apply(keyEvent(ev.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp, ev.key.keysym.sym));
            return;
        case SDL_CONTROLLERAXISMOTION: {
            const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(ev.caxis.axis));
            if (!name) return;
            InputEvent e;
            e.type = InputEventType::PadAxis;
            e.pad = ev.caxis.which;
            e.name = name;
            // SDL's range is -32768 to 32767, so the lowest value divides to slightly below -1 and
            // needs the clamp.
            e.value = std::clamp(static_cast<float>(ev.caxis.value) / 32767.0f, -1.0f, 1.0f);
            apply(e);
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const char* name =
                SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(ev.cbutton.button));
            if (!name) return;
            InputEvent e;
            e.type = ev.type == SDL_CONTROLLERBUTTONDOWN ? InputEventType::PadDown : InputEventType::PadUp;
            e.pad = ev.cbutton.which;
            e.name = name;
            apply(e);
            return;
        }
        default:
            return;
    }
}

// Drops events that would change nothing, judged by the state after the queue and not by this
// frame's. If the pointer is held and a release is already queued, a new press is accepted, though
// held is still true. Controller and virtual axis events pass unfiltered.
void Input::apply(const InputEvent& e) {
    State& s = state();
    switch (e.type) {
        case InputEventType::PointerDown:
            if (s.heldAfterQueue) return;
            s.heldAfterQueue = true;
            break;
        case InputEventType::PointerUp:
            if (!s.heldAfterQueue) return;
            s.heldAfterQueue = false;
            break;
        case InputEventType::KeyDown:
            if (e.key == 0 || !s.keysAfterQueue.insert(e.key).second) return;
            break;
        case InputEventType::KeyUp:
            if (e.key == 0 || !s.keysAfterQueue.erase(e.key)) return;
            break;
        default:
            break;
    }
    // After the filter, so a recording holds only the events that were queued.
    if (InputRecorder::recording()) InputRecorder::record(e);
    s.queue.push_back(e);
}

// The order matters: due script events must be queued before the recorder closes its frame and
// before takeQueue runs, last frame's edges must be cleared before new ones are set, and smoothing
// must follow because it reads the keys now held.
void Input::beginFrame() {
    State& s = state();
    const long long frame = Time::frameCount();
    if (ScriptedInput::active()) ScriptedInput::deliverDue(frame, static_cast<double>(Time::unscaledTime()));
    // Files the waiting events under the frame in which they arrived, even if takeQueue leaves
    // some of them for a later one.
    if (InputRecorder::recording()) InputRecorder::beginFrame(frame, Time::unscaledDeltaTime());
    s.downEdge = s.upEdge = false;
    s.keysDown.clear();
    s.keysUp.clear();
    s.padButtonsDown.clear();
    s.activity = false;
    s.keyOrPadActivity = false;
    takeQueue(s);
    const float dt = Time::unscaledDeltaTime();
    for (auto& [name, a] : s.axes) smooth(a, dt);
}

void Input::reset() {
    State& s = state();
    // Must come before the assignment below, which discards the only copies of these pointers.
    for (auto& [id, gc] : s.opened) SDL_GameControllerClose(gc);
    s = State{};
    // A fresh State has no axes, and the initialiser in state() runs only once.
    defineAxes(s);
    ScriptedInput::reset();
    InputRecorder::reset();
}

namespace {
// A controller button held or a stick pushed past half way.
bool padInUse(const State& s) {
    // Reads the stored raw values, so a held stick counts without new events and whatever an
    // axis's dead zone is.
    for (const auto& [id, pad] : s.pads) {
        if (!pad.buttons.empty()) return true;
        for (const auto& [axis, value] : pad.axes)
            if (std::fabs(value) > 0.5f) return true;
    }
    return false;
}
}  // namespace

bool Input::anyInput() {
    const State& s = state();
    return s.activity || s.held || !s.keysHeld.empty() || padInUse(s);
}

bool Input::keyOrPadInput() {
    const State& s = state();
    if (s.keyOrPadActivity) return true;
    // Positive codes are keyboard keys; the mouse pseudo-keys are negative and are skipped.
    for (KeyCode k : s.keysHeld)
        if (k > 0) return true;
    return padInUse(s);
}

bool Input::padButton(std::string_view name) {
    for (const auto& [id, pad] : state().pads)
        if (pad.buttons.count(std::string(name))) return true;
    return false;
}

bool Input::padButtonDown(std::string_view name) {
    // Keeps the press for the whole frame, even if the button has been released since.
    const auto& down = state().padButtonsDown;
    return down.find(name) != down.end();
}

bool Input::pointerDown() { return state().downEdge; }
bool Input::pointerHeld() { return state().held; }
bool Input::pointerUp() { return state().upEdge; }
Vec2 Input::pointerWindowPosition() { return state().position; }
Vec2 Input::pointerPosition() { return toWindowPosition(state().position); }
// With a height of 720, y 100 becomes 620 and 620 becomes 100. The current height is used, so a
// resize changes the result for an unmoved pointer.
Vec2 Input::toWindowPosition(Vec2 p) { return Vec2(p.x, static_cast<float>(state().height) - p.y); }
bool Input::pointerIsTouch() { return state().touch; }

void Input::setScreenSize(int width, int height) {
    // A size of 0 or less is ignored and the last good size stays in use for touch scaling and the
    // y flip.
    if (width <= 0 || height <= 0) return;
    state().width = width;
    state().height = height;
}
int Input::screenWidth() { return state().width; }
int Input::screenHeight() { return state().height; }

bool Input::key(KeyCode k) {
    // The primary pointer arrives as pointer events and has its own fields, so the key sets are
    // not asked.
    if (k == kKeyPointer) return pointerHeld();
    return state().keysHeld.count(k) > 0;
}
bool Input::keyDown(KeyCode k) {
    if (k == kKeyPointer) return pointerDown();
    return state().keysDown.count(k) > 0;
}
bool Input::keyUp(KeyCode k) {
    if (k == kKeyPointer) return pointerUp();
    return state().keysUp.count(k) > 0;
}

// Spaces and case are removed only for comparing the mouse names. SDL gets the name as given,
// since key names such as "Left Shift" contain a space.
KeyCode Input::keyFromName(std::string_view name) {
    std::string lower;
    for (char c : name)
        if (c != ' ') lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "mouse0") return kKeyPointer;
    if (lower == "mouse1") return kKeyMouseRight;
    if (lower == "mouse2") return kKeyMouseMiddle;
    if (name.empty()) return 0;
    // The copy supplies the terminating null that a string_view does not guarantee.
    return SDL_GetKeyFromName(std::string(name).c_str());
}

std::string Input::keyName(KeyCode k) {
    switch (k) {
        case 0: return "";
        case kKeyPointer: return "Mouse0";
        case kKeyMouseRight: return "Mouse1";
        case kKeyMouseMiddle: return "Mouse2";
        default: return SDL_GetKeyName(k);
    }
}

float Input::axis(std::string_view name) {
    const AxisBinding* a = findAxis(name);
    return a ? a->smoothed : 0.0f;
}

float Input::axisRaw(std::string_view name) {
    const AxisBinding* a = findAxis(name);
    return a ? rawOf(*a).value : 0.0f;
}

// Bypasses the queue, so the change is not recorded and does not count as activity. An undefined
// axis is left uncreated and the value is dropped.
void Input::setVirtualAxis(std::string_view name, float value) {
    if (AxisBinding* a = findAxis(name)) a->virtualValue = std::clamp(value, -1.0f, 1.0f);
}

float Input::virtualAxis(std::string_view name) {
    const AxisBinding* a = findAxis(name);
    return a ? a->virtualValue : 0.0f;
}

void Input::setAxisSettings(std::string_view name, const AxisSettings& settings) {
    State& s = state();
    // Uses find directly because findAxis would warn about a name that is about to be created.
    // Bindings and current values of an existing axis are kept.
    auto it = s.axes.find(name);
    if (it == s.axes.end()) it = s.axes.emplace(std::string(name), AxisBinding{}).first;
    it->second.settings = settings;
}

AxisSettings Input::axisSettings(std::string_view name) {
    const AxisBinding* a = findAxis(name);
    return a ? a->settings : AxisSettings{};
}

// Counts opened devices, not entries in pads, which scripted events can also create.
int Input::controllerCount() { return static_cast<int>(state().opened.size()); }

}  // namespace engine
