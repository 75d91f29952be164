// Fuzz target: any bytes as an input script. Parsing never crashes; a script that parses writes a
// JSON form that parses back to the same events, frame durations, seed and screen, with no problem.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/InputScript.h"
#include "fuzz/FuzzSupport.h"

using engine::InputScript;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    auto script = InputScript::parse(text, &problems);
    if (!script) return 0;
    for (const auto& e : script->events) {
        fuzzsupport::expect(e.frame >= 1 || e.time >= 0, "every kept event has a frame from 1 or a time from 0");
    }
    const std::string written = script->toJson();
    std::vector<std::string> again;
    auto back = InputScript::parse(written, &again);
    fuzzsupport::expect(back.has_value(), "the written form of a script parses");
    fuzzsupport::expect(again.empty(), "the written form of a script has no problem");
    fuzzsupport::expect(back->events == script->events, "the written form reads back the same events");
    fuzzsupport::expect(back->seed == script->seed, "the written form reads back the same seed");
    fuzzsupport::expect(back->screen == script->screen, "the written form reads back the same screen");
    fuzzsupport::expect(back->frameDurations == script->frameDurations, "the written form reads back the same frames");
    return 0;
}
