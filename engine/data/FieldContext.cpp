/*
 * Logs and counts read problems, and answers the codecs' lookups from maps that must be filled
 * before fields are handled.
 */
#include "engine/data/FieldContext.h"

#include "engine/core/Log.h"

namespace engine {

void ReadContext::problem(const std::string& message) {
    ++errors;
    Log::warning(file + ": " + where + ": " + message);
}

EngineObject* ReadContext::resolve(std::int64_t id) const {
    auto it = ids.find(id);
    // An unknown id is not logged here; the codec that asked reports it.
    return it == ids.end() ? nullptr : it->second;
}

std::int64_t WriteContext::idOf(const EngineObject* o) const {
    if (!o) return -1;
    auto it = ids.find(o);
    return it == ids.end() ? -1 : it->second;
}

EngineObject* CopyContext::remap(EngineObject* o) const {
    if (!o) return nullptr;
    auto it = map.find(o);
    return it == map.end() ? o : it->second;
}

}  // namespace engine
