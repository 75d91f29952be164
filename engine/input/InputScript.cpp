/*
 * Converts scripted input between JSON text and InputScript, and maps pointer positions between a
 * script's view and a window. Reading goes from readFile() through parse() to parseEvent() for
 * each entry: parse() keeps what it can and lists the problems, and readFile() turns down the
 * whole script if that list is not empty. Writing goes from writeFile() through toJson() to
 * writeEvent(), whose output parseEvent() has to accept, so the two must change together. Neither
 * direction touches positions; toWindow() and fromWindow() are separate steps for the caller.
 */
#include "engine/input/InputScript.h"

#include <cmath>
#include <limits>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/JsonNesting.h"
#include "engine/data/JsonText.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// These groups decide which JSON fields an event carries, and parseEvent() and writeEvent() both
// branch on them. VirtualAxis belongs to no group and falls into the last branch, where it is
// handled as a named control without a controller number.
bool isPointer(InputEventType t) {
    return t == InputEventType::PointerDown || t == InputEventType::PointerUp || t == InputEventType::PointerMove;
}
bool isKey(InputEventType t) { return t == InputEventType::KeyDown || t == InputEventType::KeyUp; }
bool isPad(InputEventType t) {
    return t == InputEventType::PadAxis || t == InputEventType::PadDown || t == InputEventType::PadUp ||
           t == InputEventType::PadRemoved;
}

/// One event entry; false with a reason when it cannot be used.
bool parseEvent(const Json& j, ScriptedEvent& out, std::string& why) {
    // Failing returns use the comma operator: the reason is assigned to `why` first, then false is
    // the value returned.
    if (!j.is_object()) return why = "not an object", false;
    auto type = j.find("type");
    if (type == j.end() || !type->is_string()) return why = "no \"type\"", false;
    if (!inputEventTypeFromName(type->get<std::string>(), out.event.type))
        return why = "unknown type '" + type->get<std::string>() + "'", false;
    // When an entry has both "frame" and "time", the frame wins and the time is not looked at.
    if (auto f = j.find("frame"); f != j.end()) {
        if (!f->is_number_integer() || f->get<long long>() < 1) return why = "\"frame\" must be a whole number from 1", false;
        out.frame = f->get<long long>();
    } else if (auto t = j.find("time"); t != j.end()) {
        if (!t->is_number() || t->get<double>() < 0) return why = "\"time\" must be a number of seconds from 0", false;
        out.time = t->get<double>();
    } else {
        return why = "neither \"frame\" nor \"time\"", false;
    }
    const InputEventType t = out.event.type;
    if (isPointer(t)) {
        auto x = j.find("x"), y = j.find("y");
        if (x == j.end() || y == j.end() || !x->is_number() || !y->is_number()) return why = "needs \"x\" and \"y\"", false;
        out.event.position = Vec2(x->get<float>(), y->get<float>());
        // Tested after the conversion to float, because a valid JSON number such as 1e39 fits a
        // double but is past the largest float (about 3.4e38).
        if (!std::isfinite(out.event.position.x) || !std::isfinite(out.event.position.y))
            return why = "\"x\" and \"y\" must be finite", false;
        if (auto touch = j.find("touch"); touch != j.end()) {
            if (!touch->is_boolean()) return why = "\"touch\" must be true or false", false;
            out.event.touch = touch->get<bool>();
        }
    } else if (isKey(t)) {
        // A key is given by name or by raw code. The code is compared as a long long before it is
        // narrowed to KeyCode, so a number that is too large is refused instead of being cut down
        // to some other key.
        auto k = j.find("key");
        if (k != j.end() && k->is_string()) out.event.key = Input::keyFromName(k->get<std::string>());
        else if (k != j.end() && k->is_number_integer() && k->get<long long>() > 0 &&
                 k->get<long long>() <= std::numeric_limits<KeyCode>::max())
            out.event.key = k->get<KeyCode>();
        // Code 0 counts as no key, which is why the numeric branch above accepts only values from
        // 1.
        if (out.event.key == 0) return why = "unknown or missing \"key\"", false;
    } else {
        // A "pad" given on a virtualAxis entry is ignored. For controller events it may be left
        // out, and the event then keeps the number it was created with.
        if (auto pad = j.find("pad"); isPad(t) && pad != j.end()) {
            if (!pad->is_number_integer() || pad->get<long long>() < 0 || pad->get<long long>() > 1000)
                return why = "\"pad\" must be a controller number from 0", false;
            out.event.pad = pad->get<int>();
        }
        if (t != InputEventType::PadRemoved) {
            auto n = j.find("name");
            if (n == j.end() || !n->is_string()) return why = "needs \"name\"", false;
            out.event.name = n->get<std::string>();
        }
        if (t == InputEventType::PadAxis || t == InputEventType::VirtualAxis) {
            auto v = j.find("value");
            if (v == j.end() || !v->is_number()) return why = "needs \"value\"", false;
            out.event.value = v->get<float>();
            // A number past a float would be written as null and the recording would not read back.
            if (!std::isfinite(out.event.value)) return why = "\"value\" must be a finite number", false;
        }
    }
    return true;
}

// The inverse of parseEvent(). A frame of 1 or more is written as "frame"; otherwise the event
// counts as timed and "time" is written, so exactly one of the two appears.
Json writeEvent(const ScriptedEvent& se) {
    Json j = Json::object();
    if (se.frame >= 1) j["frame"] = se.frame;
    else j["time"] = se.time;
    const InputEvent& e = se.event;
    j["type"] = inputEventTypeName(e.type);
    if (isPointer(e.type)) {
        j["x"] = e.position.x;
        j["y"] = e.position.y;
        if (e.touch) j["touch"] = true;
    } else if (isKey(e.type)) {
        // A name that reads back as the same code; otherwise the number. The name of a code past
        // Unicode's range is not valid UTF-8, which JSON text cannot hold.
        const std::string name = Input::keyName(e.key);
        if (!name.empty() && jsonWritable(name) && Input::keyFromName(name) == e.key) j["key"] = name;
        else j["key"] = e.key;
    } else {
        if (isPad(e.type)) j["pad"] = e.pad;
        if (e.type != InputEventType::PadRemoved) j["name"] = e.name;
        if (e.type == InputEventType::PadAxis || e.type == InputEventType::VirtualAxis) j["value"] = e.value;
    }
    return j;
}

}  // namespace

// Works outwards from the middle of the view, so the centre stays the centre at any aspect ratio.
// With a 1280 x 720 view and a 1000 x 360 window the scale is 360 / 720 = 0.5, and (700, 360)
// becomes (500 + (700 - 640) * 0.5, 180) = (530, 180). A size that is not positive returns the
// position unchanged, which also keeps the division away from zero.
Vec2 InputScript::toWindow(Vec2 position, std::pair<int, int> from, int width, int height) {
    if (from.first <= 0 || from.second <= 0 || width <= 0 || height <= 0) return position;
    const float scale = static_cast<float>(height) / static_cast<float>(from.second);
    return Vec2(0.5f * static_cast<float>(width) + (position.x - 0.5f * static_cast<float>(from.first)) * scale,
                position.y * scale);
}

// Uses the inverted height ratio. Taking the example of toWindow() back, (530, 180) in a 1000 x
// 360 window gives scale 2 and (640 + (530 - 500) * 2, 360) = (700, 360).
Vec2 InputScript::fromWindow(Vec2 window, std::pair<int, int> to, int width, int height) {
    if (to.first <= 0 || to.second <= 0 || width <= 0 || height <= 0) return window;
    const float scale = static_cast<float>(to.second) / static_cast<float>(height);
    return Vec2(0.5f * static_cast<float>(to.first) + (window.x - 0.5f * static_cast<float>(width)) * scale,
                window.y * scale);
}

std::optional<InputScript> InputScript::parse(const std::string& text, std::vector<std::string>* problems) {
    // Parsed documents are walked (and freed) recursively: deep nesting is refused before parsing.
    if (jsonNestingDepth(text, MaxNesting) > MaxNesting) {
        if (problems) problems->push_back("nested deeper than " + std::to_string(MaxNesting) + " levels");
        return std::nullopt;
    }
    // The last argument turns exceptions off: malformed text gives a discarded value, which the
    // next line tests.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (problems) problems->push_back("not a JSON object");
        return std::nullopt;
    }
    // From here on problems are only noted and parsing continues, so a caller that passes no list
    // gets a partial script without being told.
    auto note = [&](const std::string& p) {
        if (problems) problems->push_back(p);
    };
    InputScript s;
    if (auto seed = j.find("seed"); seed != j.end()) {
        // The unsigned test comes first so that seeds above the range of long long are accepted
        // too.
        if (seed->is_number_unsigned() || (seed->is_number_integer() && seed->get<long long>() >= 0))
            s.seed = seed->get<std::uint64_t>();
        else
            note("\"seed\" must be a whole number from 0");
    }
    if (auto screen = j.find("screen"); screen != j.end()) {
        // The order of the tests matters: the array type and size are known before the elements
        // are indexed, and each element is known to be an integer before get<int>(), which throws
        // on a value that is not a number.
        if (screen->is_array() && screen->size() == 2 && (*screen)[0].is_number_integer() &&
            (*screen)[1].is_number_integer() && (*screen)[0].get<int>() > 0 && (*screen)[1].get<int>() > 0)
            s.screen = std::make_pair((*screen)[0].get<int>(), (*screen)[1].get<int>());
        else
            note("\"screen\" must be [width, height]");
    }
    if (auto frames = j.find("frames"); frames != j.end()) {
        if (!frames->is_array()) {
            note("\"frames\" must be a list of seconds");
        } else {
            for (size_t i = 0; i < frames->size(); ++i) {
                const Json& f = (*frames)[i];
                if (f.is_number() && f.get<double>() >= 0 && std::isfinite(f.get<float>())) {
                    s.frameDurations.push_back(f.get<float>());
                } else {
                    note("frames[" + std::to_string(i) + "] is not a duration; 0 used");
                    // A placeholder is stored because the index is the frame number less one.
                    // Dropping a bad frames[1] would move the duration of frame 3 to frame 2, and
                    // so on for all later frames.
                    s.frameDurations.push_back(0.0f);
                }
            }
        }
    }
    if (auto events = j.find("events"); events != j.end()) {
        if (!events->is_array()) {
            note("\"events\" must be a list");
        } else {
            for (size_t i = 0; i < events->size(); ++i) {
                // A fresh event for each entry, so fields filled in before parseEvent() failed
                // cannot leak into the next one.
                ScriptedEvent e;
                std::string why;
                if (parseEvent((*events)[i], e, why)) s.events.push_back(std::move(e));
                else note("events[" + std::to_string(i) + "]: " + why + "; skipped");
            }
        }
    }
    return s;
}

std::optional<InputScript> InputScript::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::error("input script '" + path + "' cannot be read");
        return std::nullopt;
    }
    std::stringstream buf;
    // An empty file leaves the buffer empty, and parse() then reports it as not a JSON object.
    buf << in.rdbuf();
    std::vector<std::string> problems;
    auto s = parse(buf.str(), &problems);
    for (const std::string& p : problems) Log::error("input script '" + path + "': " + p);
    // A replay that skips what it cannot read would not be the run that was asked for.
    if (s && !problems.empty()) {
        Log::error("input script '" + path + "' refused: " + std::to_string(problems.size()) + " problem(s)");
        return std::nullopt;
    }
    return s;
}

std::string InputScript::toJson() const {
    Json j = Json::object();
    if (seed) j["seed"] = *seed;
    // Two numbers in braces become a JSON array, the [width, height] form that parse() expects.
    if (screen) j["screen"] = {screen->first, screen->second};
    if (!frameDurations.empty()) {
        Json f = Json::array();
        // Widening a float to double loses nothing, and the JSON library writes enough digits to
        // get the same double back, so a replay sees the same duration.
        for (float d : frameDurations) f.push_back(d);
        j["frames"] = std::move(f);
    }
    // Unlike the optional parts above, "events" is written even when the list is empty.
    Json ev = Json::array();
    for (const ScriptedEvent& e : events) ev.push_back(writeEvent(e));
    j["events"] = std::move(ev);
    // A controller's name comes from its driver and may hold bytes that are not UTF-8: they are
    // written as U+FFFD instead of failing the whole recording.
    return j.dump(1, ' ', false, Json::error_handler_t::replace);
}

bool InputScript::writeFile(const std::string& path) const {
    // The temporary file sits beside the target, so the rename stays within one directory and does
    // not have to copy data between file systems.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            Log::error("input recording '" + path + "' cannot be written");
            return false;
        }
        out << toJson() << '\n';
        // Flushed before the test, because a write error such as a full disk may only show once
        // the buffered text is handed to the system.
        out.flush();
        if (!out) {
            Log::error("input recording '" + path + "' could not be written whole");
            return false;
        }
    }
    // The block above has closed the stream by now, so the file is complete before it takes the
    // final name. Up to this point a failure leaves an earlier recording at `path` as it was.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::error("input recording '" + path + "' could not replace the old file");
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
