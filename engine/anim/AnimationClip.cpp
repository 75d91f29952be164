/*
 * Turns JSON text into a sprite animation and works out which frame belongs to a moment. Loading
 * reads the asset's text and hands it to the parser, which gives up only when the text is not a
 * JSON object. A clip setting of the wrong kind is logged and keeps its default, and a bad frame
 * or event is skipped.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/AssetStore.h"

namespace engine {

// A negative length_ means none was given, so 0 counts as an explicit length. Without one, six
// frames at 12 per second last 0.5 seconds.
float AnimationClip::length() const {
    if (length_ >= 0.0f) return length_;
    return frameRate > 0.0f ? static_cast<float>(frames.size()) / frameRate : 0.0f;
}

int AnimationClip::frameAt(float seconds) const {
    if (frames.empty()) return -1;
    if (frameRate <= 0.0f || seconds <= 0.0f) return 0;
    // A hair of tolerance so that t = k / frameRate shows frame k despite rounding.
    const int i = static_cast<int>(std::floor(static_cast<double>(seconds) * frameRate + 1e-5));
    // Time past the frames holds the last one: with 6 frames at 12 per second, 0.75 seconds
    // computes 9 and gives 5.
    return std::clamp(i, 0, static_cast<int>(frames.size()) - 1);
}

// Run this again after changing the frames, rate or length, since they set the upper limit for
// event times.
void AnimationClip::normalise() {
    const float len = length();
    for (AnimationEvent& e : events) e.time = std::clamp(e.time, 0.0f, len);
    // A stable sort keeps events with equal times in their listed order, which is also the order
    // they are raised in.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

std::unique_ptr<AnimationClip> AnimationClip::parse(const std::string& text, const std::string& name) {
    using Json = nlohmann::json;
    // With exceptions turned off, broken text comes back as a discarded value.
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::error("animation '" + name + "': not a JSON object");
        return nullptr;
    }
    auto clip = std::make_unique<AnimationClip>();
    clip->setName(name);
    if (auto f = j.find("frames"); f != j.end()) {
        if (!f->is_array()) Log::error("animation '" + name + "': \"frames\" must be a list of sprite paths");
        else
            for (const Json& p : *f) {
                if (p.is_string()) clip->frames.push_back(p.get<std::string>());
                else Log::error("animation '" + name + "': a frame is not a sprite path; skipped");
            }
    }
    if (auto r = j.find("frameRate"); r != j.end()) {
        if (r->is_number() && r->get<float>() > 0.0f) clip->frameRate = r->get<float>();
        else Log::error("animation '" + name + "': \"frameRate\" must be above 0; 12 used");
    }
    if (auto l = j.find("loop"); l != j.end()) {
        if (l->is_boolean()) clip->loop = l->get<bool>();
        else Log::error("animation '" + name + "': \"loop\" must be true or false");
    }
    if (auto l = j.find("length"); l != j.end()) {
        if (l->is_number() && l->get<float>() >= 0.0f) clip->length_ = l->get<float>();
        else Log::error("animation '" + name + "': \"length\" must be seconds from 0");
    }
    if (auto ev = j.find("events"); ev != j.end() && ev->is_array()) {
        for (size_t i = 0; i < ev->size(); ++i) {
            const Json& e = (*ev)[i];
            const std::string where = "animation '" + name + "' event " + std::to_string(i);
            // contains() must come before the indexing, which is undefined for a missing key on a
            // const object, and get() would throw on a wrong type.
            if (!e.is_object() || !e.contains("function") || !e["function"].is_string() || !e.contains("time") ||
                !e["time"].is_number()) {
                Log::error(where + ": needs \"time\" and \"function\"; skipped");
                continue;
            }
            AnimationEvent a;
            a.time = e["time"].get<float>();
            a.function = e["function"].get<std::string>();
            // One argument is kept, tried in the order int, float, string: given both "int": 3 and
            // "float": 1.5, the 3 wins. An "int" of 2.5 is passed over without a log line.
            if (e.contains("int") && e["int"].is_number_integer()) {
                a.argument = AnimationEvent::Argument::Int;
                a.intValue = e["int"].get<int>();
            } else if (e.contains("float") && e["float"].is_number()) {
                a.argument = AnimationEvent::Argument::Float;
                a.floatValue = e["float"].get<float>();
            } else if (e.contains("string") && e["string"].is_string()) {
                a.argument = AnimationEvent::Argument::String;
                a.stringValue = e["string"].get<std::string>();
            }
            clip->events.push_back(std::move(a));
        }
    } else if (ev != j.end()) {
        Log::error("animation '" + name + "': \"events\" must be a list");
    }
    // Comes last because the clamp needs the final length. In a clip with neither frames nor a
    // length, every event moves to 0.
    clip->normalise();
    return clip;
}

std::unique_ptr<AnimationClip> AnimationClip::loadAsset(const std::string& path) {
    auto text = AssetStore::readText(path);
    if (!text) return nullptr;
    return parse(*text, path);
}

}  // namespace engine
