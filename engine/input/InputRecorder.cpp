#include "engine/input/InputRecorder.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

struct Recording {
    bool on = false;
    std::string path;
    InputScript script;
    std::vector<InputEvent> waiting;  // applied since the last frame began
};

Recording& rec() {
    static Recording r;
    return r;
}

}  // namespace

void InputRecorder::start(const std::string& path, std::optional<std::uint64_t> seed, int, int) {
    Recording& r = rec();
    r = Recording{};
    r.on = true;
    r.path = path;
    r.script.seed = seed;
}

bool InputRecorder::recording() { return rec().on; }

void InputRecorder::record(const InputEvent& event) {
    Recording& r = rec();
    if (!r.on) return;
    InputEvent e = event;
    // Stored in the reference view's units (see InputScript.h), so the recording replays at any size.
    if (e.type == InputEventType::PointerDown || e.type == InputEventType::PointerUp ||
        e.type == InputEventType::PointerMove)
        e.position = InputScript::fromWindow(e.position,
                                             {InputScript::kReferenceWidth, InputScript::kReferenceHeight},
                                             Input::screenWidth(), Input::screenHeight());
    r.waiting.push_back(std::move(e));
}

void InputRecorder::beginFrame(long long frame, float seconds) {
    Recording& r = rec();
    if (!r.on || frame < 1) return;
    auto& durations = r.script.frameDurations;
    // Frames that ran without input still have a duration; repeat this one for any that were missed.
    while (static_cast<long long>(durations.size()) < frame) durations.push_back(seconds);
    durations[static_cast<size_t>(frame - 1)] = seconds;
    for (InputEvent& e : r.waiting) r.script.events.push_back(ScriptedEvent{frame, -1.0, std::move(e)});
    r.waiting.clear();
}

const InputScript& InputRecorder::script() { return rec().script; }

bool InputRecorder::save() {
    const Recording& r = rec();
    if (!r.on || r.path.empty()) return false;
    return r.script.writeFile(r.path);
}

bool InputRecorder::stop() {
    const bool ok = save();
    if (ok) Log::info("input recording written to '" + rec().path + "'");
    reset();
    return ok;
}

void InputRecorder::reset() { rec() = Recording{}; }

}  // namespace engine
