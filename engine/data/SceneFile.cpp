/*
 * Turns JSON into live objects and back. Loading takes two passes: the first creates objects and
 * components, notes their ids and queues the components, and the second reads the queued
 * components' fields, when any id in the list can be resolved. Scenes are then activated root by
 * root, while templates go into the template scene and are not activated here. Saving mirrors
 * this: ids are handed out to the whole set first, then the objects are written, so references can
 * point forwards or backwards.
 */
#include "engine/data/SceneFile.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetStore.h"
#include "engine/data/JsonNesting.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

namespace engine {
namespace {

// The keys an object record may have. A key newly handled by the loader must be added here too, or
// it is reported as unknown even though it is read.
const char* const kObjectKeys[] = {"name", "id", "tag", "layer", "active", "position", "rotation",
                                   "scale", "survivesSceneLoad", "template", "components", "children"};

// A component whose fields are still to be read. The json pointer leads into the caller's
// document, which must stay alive and unchanged until readFields has run.
struct PendingComponent {
    Component* component;
    const Json* json;
    std::string where;
};

}  // namespace

// State of one loadObjects call. It is filled by aggregate initialization, so the order of the
// members matters.
struct SceneFileLoader {
    Scene& scene;
    ReadContext ctx;
    std::vector<PendingComponent> pending;

    // Applies only the keys that are present and readable. The others leave the object alone,
    // which is how a template copy keeps its root's own values.
    void placement(SceneObject* o, const Json& j) {
        const std::string outer = ctx.where;
        Transform& t = o->transform();
        if (auto it = j.find("position"); it != j.end()) {
            ctx.where = outer + ".position";
            Vec3 p(0.0f);
            if (FieldCodec<Vec3>::read(p, *it, ctx)) t.setLocalPosition(p);
        }
        if (auto it = j.find("rotation"); it != j.end()) {
            ctx.where = outer + ".rotation";
            Quat q(1, 0, 0, 0);
            if (FieldCodec<Quat>::read(q, *it, ctx)) t.setLocalRotation(q);
        }
        if (auto it = j.find("scale"); it != j.end()) {
            ctx.where = outer + ".scale";
            Vec3 s(1.0f);
            if (FieldCodec<Vec3>::read(s, *it, ctx)) t.setLocalScale(s);
        }
        // Back to the object's own name, as the messages below name their key themselves.
        ctx.where = outer;
        if (auto it = j.find("tag"); it != j.end()) {
            if (it->is_string()) o->setTag(it->get<std::string>());
            else ctx.problem("tag: expected text");
        }
        if (auto it = j.find("layer"); it != j.end()) {
            if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32) o->setLayer(it->get<int>());
            else ctx.problem("layer: expected an integer 0..31");
        }
        if (auto it = j.find("active"); it != j.end()) {
            // Only the flag is stored here; loadScene activates the roots later, once the fields
            // are filled.
            if (it->is_boolean()) o->active_ = it->get<bool>();
            else ctx.problem("active: expected true or false");
        }
        if (auto it = j.find("survivesSceneLoad"); it != j.end() && it->is_boolean())
            o->setSurvivesSceneLoad(it->get<bool>());
    }

    // The id is optional, and an object without one just cannot be referenced. When two records
    // share id 5, both are still created, but references to 5 lead to the second.
    void registerId(const Json& j, EngineObject* o) {
        auto it = j.find("id");
        if (it == j.end()) return;
        if (!it->is_number_integer()) {
            ctx.problem("id: expected an integer");
            return;
        }
        const auto id = it->get<std::int64_t>();
        if (ctx.ids.count(id)) ctx.problem("id " + std::to_string(id) + " used twice; the later one wins");
        ctx.ids[id] = o;
    }

    // Creates one object with its components and children, and returns null when the record is
    // skipped, which drops its children too. A skipped child does not affect its parent.
    SceneObject* object(const Json& j, SceneObject* parent, const std::string& path, int depth = 0) {
        // Bounds the recursion: roots have depth 0, so with a limit of 256 the depths 0 to 255
        // load and depth 256 is refused.
        if (depth >= SceneFile::MaxObjectNesting) {
            ctx.where = path;
            ctx.problem("children nested deeper than " + std::to_string(SceneFile::MaxObjectNesting) +
                        " levels; the deeper ones skipped");
            return nullptr;
        }
        if (!j.is_object()) {
            ctx.where = path;
            ctx.problem("expected an object record");
            return nullptr;
        }
        std::string name = "Object";
        if (auto it = j.find("name"); it != j.end() && it->is_string()) name = it->get<std::string>();
        // A child "Wheel" under the path "Car" is logged as "Car/Wheel".
        const std::string where = path.empty() ? name : path + "/" + name;
        ctx.where = where;
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : kObjectKeys) known = known || it.key() == k;
            if (!known) ctx.problem("unknown key '" + it.key() + "'");
        }

        SceneObject* o = nullptr;
        if (auto it = j.find("template"); it != j.end()) {
            // A value that is not text, a failed load and a template without a root all end in the
            // same message.
            Template* tmpl = it->is_string() ? AssetStore::load<Template>(it->get<std::string>()).get() : nullptr;
            if (!tmpl || !tmpl->root()) {
                ctx.problem("template " + it->dump() + " cannot be loaded; object skipped");
                return nullptr;
            }
            o = scene.cloneHierarchy(*tmpl->root(), parent, nullptr, nullptr, tmpl->root()->name(), false);
            // The copy starts with the template root's name, so the "Object" fallback must not
            // overwrite it when the record gives no name.
            if (j.contains("name")) o->setName(name);
        } else {
            o = scene.newObject(name, parent);
        }
        // For a template copy, the id and the placement keys apply to the copy's root; components
        // and children from the record are added to what the template brought.
        registerId(j, o);
        placement(o, j);

        if (auto comps = j.find("components"); comps != j.end()) {
            if (!comps->is_array()) {
                ctx.problem("components: expected a list");
            } else {
                for (const Json& cj : *comps) component(o, cj, where);
            }
        }
        if (auto kids = j.find("children"); kids != j.end()) {
            if (!kids->is_array()) {
                ctx.where = where;
                ctx.problem("children: expected a list");
            } else {
                for (const Json& kj : *kids) object(kj, o, where, depth + 1);
            }
        }
        return o;
    }

    // Creates and attaches a component but leaves its fields for readFields, since they may refer
    // to objects that do not exist yet.
    void component(SceneObject* o, const Json& cj, const std::string& where) {
        ctx.where = where;
        // The presence test must come first: indexing a const JSON object with a missing key is
        // undefined.
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            ctx.problem("component without a \"type\"; skipped");
            return;
        }
        const std::string typeName = cj["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::instance().find(typeName);
        if (!type) {
            ctx.problem("unknown component type '" + typeName + "'; skipped");
            return;
        }
        auto c = type->create();
        if (!c) {
            ctx.problem("component type '" + typeName + "' is abstract; skipped");
            return;
        }
        if (auto it = cj.find("enabled"); it != cj.end() && it->is_boolean()) c->enabled_ = it->get<bool>();
        // Taken before the move below empties c; the id map and the queue hold this plain pointer
        // while the object owns the component.
        Component* raw = c.get();
        registerId(cj, raw);
        o->attach(std::move(c), type, false);
        pending.push_back({raw, &cj, where + "/" + typeName});
    }

    // Fields are read once every object and component exists, so references resolve.
    void readFields() {
        for (const PendingComponent& p : pending) {
            const TypeInfo* type = p.component->typeInfo();
            for (auto it = p.json->begin(); it != p.json->end(); ++it) {
                const std::string& key = it.key();
                // These keys were already used by component(), so a field with one of these names
                // would never be read.
                if (key == "type" || key == "id" || key == "enabled") continue;
                ctx.where = p.where + "." + key;
                const FieldInfo* f = type->field(key);
                if (!f) {
                    ctx.problem("unknown field");
                    continue;
                }
                // The pointer is turned into void* from a Component pointer, and writeObject does
                // the same; both must stay alike for the field functions to cast back correctly.
                // The result can be ignored because the codecs report through ctx.
                f->read(static_cast<void*>(p.component), *it, ctx);
            }
        }
    }
};

std::optional<Json> SceneFile::readJson(const std::string& assetPath) {
    auto text = AssetStore::readText(assetPath);
    if (!text) {
        Log::error("file '" + assetPath + "' is missing from the asset folders");
        return std::nullopt;
    }
    // Done on the raw text, before the parser or any recursive walk sees it. A depth of 1024
    // passes and 1025 is refused.
    if (jsonNestingDepth(*text, MaxJsonNesting) > MaxJsonNesting) {
        Log::error("file '" + assetPath + "' is nested deeper than " + std::to_string(MaxJsonNesting) +
                   " levels; refused");
        return std::nullopt;
    }
    // With exceptions switched off, bad text gives a discarded value, which is tested next.
    Json doc = Json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        Log::error("file '" + assetPath + "' is not valid JSON");
        return std::nullopt;
    }
    return doc;
}

// The result holds only the roots that could be created, so it may be shorter than the list. The
// label is used in log lines only.
std::vector<SceneObject*> SceneFile::loadObjects(Scene& scene, const Json& list, const std::string& label,
                                                 SceneObject* parent) {
    // A fresh loader for each call keeps ids local: the same id in two files does not collide.
    SceneFileLoader l{scene, {}, {}};
    l.ctx.file = label;
    l.ctx.loadAsset = [](const std::type_info& t, const std::string& p) { return AssetStore::load(t, p); };
    std::vector<SceneObject*> roots;
    if (!list.is_array()) {
        l.ctx.where = "objects";
        l.ctx.problem("expected a list of objects");
        return roots;
    }
    for (const Json& j : list)
        if (SceneObject* o = l.object(j, parent, "")) roots.push_back(o);
    // Must follow the loop over the whole list: a field of the first object may name an id that
    // belongs to the last one.
    l.readFields();
    return roots;
}

std::vector<SceneObject*> SceneFile::loadScene(Scene& scene, const Json& doc, const std::string& label) {
    std::vector<SceneObject*> roots;
    if (!doc.is_object() || !doc.contains("objects")) {
        Log::error(label + ": a scene file needs an \"objects\" list");
        return roots;
    }
    roots = loadObjects(scene, doc["objects"], label, nullptr);
    // Activation waits until all roots are loaded and their fields read. A root that is no longer
    // alive when its turn comes is passed over, but stays in the returned list.
    for (SceneObject* r : roots)
        if (r->alive()) scene.activateSubtree(r);
    return roots;
}

std::unique_ptr<Template> SceneFile::loadTemplate(const std::string& assetPath) {
    auto doc = readJson(assetPath);
    if (!doc) return nullptr;
    Json list = Json::array();
    // A document with an "objects" list of exactly one entry is accepted as well, so a saved scene
    // with a single root can serve as a template.
    if (doc->is_object() && doc->contains("object"))
        list.push_back((*doc)["object"]);
    else if (doc->is_object() && doc->contains("objects") && (*doc)["objects"].is_array() &&
             (*doc)["objects"].size() == 1)
        list = (*doc)["objects"];
    else {
        Log::error(assetPath + ": a template file needs one \"object\"");
        return nullptr;
    }
    auto roots = loadObjects(Scene::templates(), list, assetPath, nullptr);
    // Empty when the only object was skipped, for instance because its own template could not be
    // loaded.
    if (roots.empty()) return nullptr;
    return std::make_unique<Template>(roots.front());
}

namespace {

// Numbers depth first from 1: a root with two components and one child gets 1, the components 2
// and 3, and the child 4. The right side is evaluated before the new entry is inserted, so size()
// does not count it yet.
void assignIds(const SceneObject& o, WriteContext& ctx) {
    ctx.ids[&o] = static_cast<std::int64_t>(ctx.ids.size() + 1);
    for (const auto& c : o.components()) ctx.ids[c.get()] = static_cast<std::int64_t>(ctx.ids.size() + 1);
    for (const SceneObject* ch : o.children()) assignIds(*ch, ctx);
}

// Needs the ids from assignIds. It writes no "template" key, so an object that came from a
// template is saved in full.
Json writeObject(const SceneObject& o, const WriteContext& ctx) {
    Json j = Json::object();
    j["name"] = o.name();
    j["id"] = ctx.idOf(&o);
    // Usual values are left out to keep files short. Loading leaves absent keys alone, so a new
    // object has to start with these same values.
    if (o.tag() != "Untagged") j["tag"] = o.tag();
    if (o.layer() != 0) j["layer"] = o.layer();
    if (!o.activeSelf()) j["active"] = false;
    if (o.survivesSceneLoad()) j["survivesSceneLoad"] = true;
    const Transform& t = o.transform();
    j["position"] = FieldCodec<Vec3>::write(t.localPosition(), ctx);
    j["rotation"] = FieldCodec<Quat>::write(t.localRotation(), ctx);
    j["scale"] = FieldCodec<Vec3>::write(t.localScale(), ctx);
    Json comps = Json::array();
    for (const auto& c : o.components()) {
        // Components skipped here already have a number, so the ids in a file may have gaps.
        if (!c->alive() || !c->typeInfo()) continue;
        Json cj = Json::object();
        cj["type"] = c->typeInfo()->name();
        cj["id"] = ctx.idOf(c.get());
        if (!c->enabled()) cj["enabled"] = false;
        // Fields are written even at their default values, unlike the object keys above.
        for (const FieldInfo& f : c->typeInfo()->fields()) cj[f.name] = f.write(static_cast<const void*>(c.get()), ctx);
        comps.push_back(std::move(cj));
    }
    if (!comps.empty()) j["components"] = std::move(comps);
    Json kids = Json::array();
    for (const SceneObject* ch : o.children())
        if (ch->alive()) kids.push_back(writeObject(*ch, ctx));
    if (!kids.empty()) j["children"] = std::move(kids);
    return j;
}

}  // namespace

Json SceneFile::save(const std::vector<const SceneObject*>& roots) {
    WriteContext ctx;
    // All roots get their ids before any is written, so that references between roots are kept in
    // both directions. The subtrees must not overlap, because numbering an object twice does not
    // grow the map and numbers would repeat.
    for (const SceneObject* r : roots) assignIds(*r, ctx);
    Json list = Json::array();
    for (const SceneObject* r : roots) list.push_back(writeObject(*r, ctx));
    // The inner braces form a key and value pair, which the JSON library turns into an object
    // rather than an array.
    return Json{{"objects", std::move(list)}};
}

// Only this subtree gets ids, so references from it to objects elsewhere are saved as null.
Json SceneFile::saveTemplate(const SceneObject& root) {
    WriteContext ctx;
    assignIds(root, ctx);
    return Json{{"object", writeObject(root, ctx)}};
}

}  // namespace engine
