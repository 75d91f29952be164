/*
 * Keeps a material's friction and bounciness in range and counts real changes, so that users can
 * compare counters instead of values; loading from JSON goes through the same set() as later
 * edits.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/AssetStore.h"

namespace engine {

PhysicsMaterial::Values PhysicsMaterial::sanitized(Values v) {
    if (!std::isfinite(v.Friction) || v.Friction < 0.0f) v.Friction = 0.0f;
    // The finite test is needed because NaN passes both range comparisons unnoticed. Infinity ends
    // as 0, while 1.7 is cut to 1.
    if (!std::isfinite(v.Bounciness) || v.Bounciness < 0.0f) v.Bounciness = 0.0f;
    if (v.Bounciness > 1.0f) v.Bounciness = 1.0f;
    return v;
}

void PhysicsMaterial::set(Values v) {
    if (!std::isfinite(v.Friction) || !std::isfinite(v.Bounciness))
        Log::warning("physics material '" + path() + "': a value that is not finite was taken as 0");
    v = sanitized(v);
    // Compared after clamping: setting friction -3 on a material already at 0 moves no counter.
    if (v == values_) return;
    values_ = v;
    ++version_;
    ++changes_;
}

std::unique_ptr<PhysicsMaterial> PhysicsMaterial::load(const std::string& path) {
    std::optional<std::string> text = AssetStore::readText(path);
    if (!text) {
        Log::error("physics material '" + path + "' cannot be read");
        return nullptr;
    }
    // With exceptions off, malformed text gives a discarded value, which is_object() also refuses.
    Json j = Json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        Log::error("physics material '" + path + "' is not a JSON object");
        return nullptr;
    }
    Values v;
    if (auto it = j.find("Friction"); it != j.end() && it->is_number()) v.Friction = it->get<float>();
    if (auto it = j.find("Bounciness"); it != j.end() && it->is_number()) v.Bounciness = it->get<float>();
    auto m = std::make_unique<PhysicsMaterial>(v);
    m->setPath(path);
    return m;
}

}  // namespace engine
