// The destructible-sprite toolkit shown on its own, one demo scene per capability.
#include <cstdio>
#include <set>
#include <string>

#include "engine/app/App.h"
#include "engine/data/AssetStore.h"
#include "engine/data/SceneFile.h"
#include "engine/data/TypeRegistry.h"
#include "toolkit/ToolkitTypes.h"

namespace {

/// Collects the component types of a scene or template object list that no registered type
/// matches, following template references a few levels deep.
void collectUnknownTypes(const engine::Json& objects, std::set<std::string>& unknown, std::set<std::string>& seen,
                         int depth) {
    if (!objects.is_array() || depth > 8) return;
    for (const engine::Json& object : objects) {
        if (!object.is_object()) continue;
        if (auto t = object.find("template"); t != object.end() && t->is_string()) {
            const std::string path = t->get<std::string>();
            if (seen.insert(path).second && !engine::AssetStore::resolve(path).empty()) {
                if (auto doc = engine::SceneFile::readJson(path); doc && doc->is_object()) {
                    if (doc->contains("object")) collectUnknownTypes(engine::Json::array({(*doc)["object"]}), unknown, seen, depth + 1);
                    if (doc->contains("objects")) collectUnknownTypes((*doc)["objects"], unknown, seen, depth + 1);
                }
            }
        }
        if (auto c = object.find("components"); c != object.end() && c->is_array()) {
            for (const engine::Json& component : *c) {
                if (!component.is_object()) continue;
                auto type = component.find("type");
                if (type == component.end() || !type->is_string()) continue;
                const std::string name = type->get<std::string>();
                if (!engine::TypeRegistry::instance().find(name)) unknown.insert(name);
            }
        }
        if (auto children = object.find("children"); children != object.end())
            collectUnknownTypes(*children, unknown, seen, depth + 1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    engine::AppConfig config;
    config.program = "quarn-demos";
    config.title = "Quarn demos";
    config.defaultScene = "DemoClickToStamp";
    config.registerTypes = [] { registerToolkitTypes(); };
    // The demo program runs scenes made of engine and toolkit components only: a scene of the game
    // would load with its game components missing and show dead widgets, so it is refused.
    config.configure = [](engine::AppOptions& options) {
        if (options.autoplay) {
            std::fprintf(stderr, "quarn-demos: --autoplay is not available in this program\n");
            return 2;
        }
        if (options.scene.empty()) return -1;
        const std::string path = "scenes/" + options.scene + ".json";
        // A missing scene is reported by the program's start-up like any other.
        if (engine::AssetStore::resolve(path).empty()) return -1;
        const auto doc = engine::SceneFile::readJson(path);
        if (!doc || !doc->is_object() || !doc->contains("objects")) return -1;
        std::set<std::string> unknown, seen;
        collectUnknownTypes((*doc)["objects"], unknown, seen, 0);
        if (unknown.empty()) return -1;
        std::string list;
        for (const std::string& name : unknown) list += (list.empty() ? "" : ", ") + name;
        std::fprintf(stderr,
                     "quarn-demos: '%s' is not a demo scene (it needs components this program does not have: %s);"
                     " run it with vantor, or pick a demo scene such as DemoClickToStamp\n",
                     options.scene.c_str(), list.c_str());
        return 2;
    };
    return engine::runApp(config, argc, argv);
}
