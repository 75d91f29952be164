/*
 * Builds an ImageOptions from an asset path in two passes through one setter: first the keys of
 * the sidecar JSON, then the key=value pairs after '?', so a later value overwrites an earlier
 * one. Suffix values reach setOption as JSON strings, which is why it takes numbers and lists in
 * text form too. texturePath goes the other way and writes back the options that shape the
 * texture, leaving out pixels per unit, pivot and rect.
 */
#include "engine/render/ImageOptions.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/AssetStore.h"

namespace engine {

namespace {

// Reads the leading number of each comma-separated item: "0.5,0" gives {0.5, 0}. One item without
// a number empties the whole result, so a caller sees a failure instead of a shortened list.
std::vector<float> numbers(const std::string& text) {
    std::vector<float> out;
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ',')) {
        char* end = nullptr;
        const float v = std::strtof(item.c_str(), &end);
        if (end == item.c_str()) return {};
        out.push_back(v);
    }
    return out;
}

// Applies one option; returns false when the key or value is not understood.
bool setOption(ImageOptions& o, const std::string& key, const nlohmann::json& v) {
    auto num = [&](float& out) {
        if (v.is_number()) { out = v.get<float>(); return true; }
        if (v.is_string()) {
            auto n = numbers(v.get<std::string>());
            if (n.size() == 1) { out = n[0]; return true; }
        }
        return false;
    };
    auto list = [&](size_t count) -> std::vector<float> {
        std::vector<float> n;
        if (v.is_array()) {
            for (const auto& e : v) {
                if (!e.is_number()) return {};
                n.push_back(e.get<float>());
            }
        } else if (v.is_string()) {
            n = numbers(v.get<std::string>());
        }
        // A wrong count becomes an empty list, so the callers below, which ask for 2 or 4 numbers,
        // need only test empty().
        return n.size() == count ? n : std::vector<float>{};
    };
    if (key == "w" || key == "width" || key == "h" || key == "height") {
        float f = 0;
        // Zero is accepted, as it means no size was asked for; a fraction is cut off, so 64.9
        // becomes 64.
        if (!num(f) || f < 0) return false;
        (key[0] == 'w' ? o.width : o.height) = static_cast<int>(f);
        return true;
    }
    if (key == "ppu" || key == "pixelsPerUnit") {
        float f = 0;
        if (!num(f) || f <= 0) return false;
        o.pixelsPerUnit = f;
        return true;
    }
    if (key == "pivot") {
        auto n = list(2);
        if (n.empty()) return false;
        o.pivot = {n[0], n[1]};
        return true;
    }
    if (key == "rect") {
        auto n = list(4);
        if (n.empty() || n[2] <= 0 || n[3] <= 0) return false;
        o.rect = RectF{n[0], n[1], n[2], n[3]};
        return true;
    }
    // A value that is not text matches none of the names below and is refused; only "readable"
    // also takes a JSON boolean.
    const std::string s = v.is_string() ? v.get<std::string>() : "";
    if (key == "filter") {
        if (s == "point") o.filter = FilterMode::Point;
        else if (s == "bilinear") o.filter = FilterMode::Bilinear;
        else return false;
        return true;
    }
    if (key == "format") {
        if (s == "alpha") o.format = TextureFormat::Alpha8;
        else if (s == "rgba") o.format = TextureFormat::RGBA8;
        else return false;
        return true;
    }
    if (key == "readable") {
        if (v.is_boolean()) o.readable = v.get<bool>();
        else if (s == "true" || s == "false") o.readable = s == "true";
        else return false;
        return true;
    }
    return false;
}

}  // namespace

ImageOptions ImageOptions::parse(const std::string& assetPath) {
    ImageOptions o;
    const size_t q = assetPath.find('?');
    o.file = assetPath.substr(0, q);
    if (auto text = AssetStore::readText(o.file + ".sprite.json")) {
        // With exceptions turned off, malformed text gives a discarded value, which is not an
        // object either, so both cases end in the same warning.
        const auto doc = nlohmann::json::parse(*text, nullptr, false);
        if (!doc.is_object()) {
            Log::warning(o.file + ".sprite.json is not a JSON object; ignored");
        } else {
            for (auto it = doc.begin(); it != doc.end(); ++it)
                if (!setOption(o, it.key(), it.value()))
                    Log::warning(o.file + ".sprite.json: option '" + it.key() + "' not understood; skipped");
        }
    }
    if (q == std::string::npos) return o;
    std::stringstream ss(assetPath.substr(q + 1));
    std::string pair;
    while (std::getline(ss, pair, '&')) {
        const size_t eq = pair.find('=');
        // Without '=', eq is npos and the whole pair becomes the key.
        const std::string key = pair.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : pair.substr(eq + 1);
        if (!setOption(o, key, nlohmann::json(value)))
            Log::warning("asset path '" + assetPath + "': option '" + pair + "' not understood; skipped");
    }
    return o;
}

std::string ImageOptions::texturePath() const {
    std::string suffix;
    // The first option gets '?', later ones '&'; defaults are not written. Width 128 with point
    // filtering gives "ball.svg?w=128&filter=point", and all defaults give the bare file.
    auto add = [&](const std::string& kv) { suffix += (suffix.empty() ? "?" : "&") + kv; };
    if (width > 0) add("w=" + std::to_string(width));
    if (height > 0) add("h=" + std::to_string(height));
    if (filter == FilterMode::Point) add("filter=point");
    if (format == TextureFormat::Alpha8) add("format=alpha");
    if (!readable) add("readable=false");
    return file + suffix;
}

}  // namespace engine
