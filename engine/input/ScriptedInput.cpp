/*
 * Plays one input script at a time from a single state shared by the whole process. play()
 * installs a script and clears its delivery marks; deliverDue(), called with the current frame and
 * time, then sends each due event once to Input::apply(). The other queries read the same state,
 * so they describe the script installed last until reset() empties it.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

struct Player {
    bool active = false;
    InputScript script;
    // One flag per entry of script.events, since events need not be sorted and one position in the
    // list could not tell which are done.
    std::vector<bool> delivered;
    // Equals the number of false flags in `delivered`; the two must change together.
    size_t remaining = 0;
};

Player& player() {
    static Player p;
    return p;
}

bool isPointerEvent(InputEventType t) {
    return t == InputEventType::PointerDown || t == InputEventType::PointerUp || t == InputEventType::PointerMove;
}

}  // namespace

bool ScriptedInput::load(const std::string& path) {
    auto s = InputScript::readFile(path);
    if (!s) return false;
    Log::info("input script '" + path + "': " + std::to_string(s->events.size()) + " events, " +
              std::to_string(s->frameDurations.size()) + " frame durations");
    play(std::move(*s));
    return true;
}

void ScriptedInput::play(InputScript script) {
    Player& p = player();
    p.active = true;
    p.script = std::move(script);
    p.delivered.assign(p.script.events.size(), false);
    p.remaining = p.script.events.size();
}

bool ScriptedInput::active() { return player().active; }

// Also true when no script is loaded or the script has no events, as nothing remains in either
// case.
bool ScriptedInput::finished() { return player().remaining == 0; }

std::optional<float> ScriptedInput::frameDuration(long long frame) {
    const Player& p = player();
    if (!p.active || frame < 1 || frame > static_cast<long long>(p.script.frameDurations.size())) return std::nullopt;
    return p.script.frameDurations[static_cast<size_t>(frame - 1)];
}

std::optional<std::uint64_t> ScriptedInput::seed() {
    const Player& p = player();
    return p.active ? p.script.seed : std::nullopt;
}

// Timed events have frame -1 and so never raise the result. Two durations and an event in frame 5
// give 5.
long long ScriptedInput::lastFrame() {
    const Player& p = player();
    if (!p.active) return 0;
    long long last = static_cast<long long>(p.script.frameDurations.size());
    for (const ScriptedEvent& e : p.script.events) last = std::max(last, e.frame);
    return last;
}

void ScriptedInput::deliverDue(long long frame, double unscaledTime) {
    Player& p = player();
    if (!p.active || p.remaining == 0) return;
    // The whole list is scanned, since frames and times may be mixed in any order. An event whose
    // frame has already passed still counts as due, so it arrives late instead of being lost.
    for (size_t i = 0; i < p.script.events.size(); ++i) {
        if (p.delivered[i]) continue;
        const ScriptedEvent& e = p.script.events[i];
        // A small tolerance so that a time written as a sum of frame durations is reached.
        const bool due = e.frame >= 1 ? e.frame <= frame : e.time <= unscaledTime + 1e-6;
        if (!due) continue;
        p.delivered[i] = true;
        --p.remaining;
        // A copy is changed, so the script keeps its positions in its own units.
        InputEvent event = e.event;
        // Positions are fitted to the window as it is now, so a resized window still gets them right.
        if (isPointerEvent(event.type)) {
            const std::pair<int, int> from =
                p.script.screen.value_or(std::make_pair(InputScript::kReferenceWidth, InputScript::kReferenceHeight));
            event.position = InputScript::toWindow(event.position, from, Input::screenWidth(), Input::screenHeight());
        }
        Input::apply(event);
    }
}

void ScriptedInput::reset() { player() = Player{}; }

}  // namespace engine
