#pragma once
// Contexts handed to field codecs when a field is read from a data file, written to one, or
// copied into a clone.
#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace engine {

class EngineObject;
class Asset;

using Json = nlohmann::json;

/// Reading a data file: reports problems with the file and the item they concern, resolves object
/// and component ids of the same file, and loads referenced assets.
struct ReadContext {
    std::string file;   ///< path of the file being read (for log lines)
    std::string where;  ///< the object/component/field being read, e.g. "Terrain/Quarn_DestructibleSprite.DensityTex"
    /// id in the file → object or component created for it
    std::unordered_map<std::int64_t, EngineObject*> ids;
    /// Loads an asset of the given type by path (set by the loader; may be empty in tests).
    std::function<Asset*(const std::type_info&, const std::string&)> loadAsset;
    int errors = 0;

    /// Logs "<file>: <where>: <message>" as a warning and counts it.
    void problem(const std::string& message);
    EngineObject* resolve(std::int64_t id) const;
};

/// Writing a data file: gives every object and component of the written set an id.
struct WriteContext {
    std::unordered_map<const EngineObject*, std::int64_t> ids;
    /// The id of an object or component of the written set, or -1 when it is outside.
    std::int64_t idOf(const EngineObject* o) const;
};

/// Cloning: references to objects or components inside the copied hierarchy are remapped to
/// their copies; references outside stay.
struct CopyContext {
    std::unordered_map<const EngineObject*, EngineObject*> map;
    EngineObject* remap(EngineObject* o) const;
};

}  // namespace engine
