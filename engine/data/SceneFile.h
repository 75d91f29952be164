#pragma once
// Scene and template files: JSON under assets/, read and written through the field tables.
//
//   scene:    {"objects": [ OBJECT, ... ]}
//   template: {"object": OBJECT}
//   OBJECT:   {"name": "Terrain", "id": 1, "tag": "Map", "layer": 8, "active": true,
//              "position": [x, y, z], "rotation": degreesZ or [x, y, z], "scale": [x, y, z],
//              "survivesSceneLoad": false,
//              "template": "templates/Explosion.json",      (copy of a template; the keys above
//                                                             then override its root's values)
//              "components": [{"type": "RigidBody", "id": 2, "enabled": true, FIELD: VALUE, ...}],
//              "children": [ OBJECT, ... ]}
// Object and component ids are local to the file; reference fields hold them. A broken item is
// logged with the file and the item, and the rest loads.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Scene;
class SceneObject;
class Template;
using Json = nlohmann::json;

class SceneFile {
public:
    /// Deepest nesting of arrays and objects a scene or template file may have.
    static constexpr int MaxJsonNesting = 1024;
    /// Deepest nesting of child objects a scene or template may have.
    static constexpr int MaxObjectNesting = 256;

    /// Parses an asset file; logs and returns nothing when missing or not JSON.
    static std::optional<Json> readJson(const std::string& assetPath);
    /// Creates a scene file's objects in scene (hooks run when it is running). Returns the roots.
    static std::vector<SceneObject*> loadScene(Scene& scene, const Json& doc, const std::string& label);
    /// Loads a template file into the template scene.
    static std::unique_ptr<Template> loadTemplate(const std::string& assetPath);
    /// Loads objects from a JSON list into scene under parent, without running hooks.
    static std::vector<SceneObject*> loadObjects(Scene& scene, const Json& list, const std::string& label,
                                                 SceneObject* parent);
    /// Writes objects (and their subtrees) as a scene document.
    static Json save(const std::vector<const SceneObject*>& roots);
    /// Writes one object as a template document.
    static Json saveTemplate(const SceneObject& root);
};

}  // namespace engine
