/*
 * Turns a material name into an asset path and has the asset store load it, with load as the
 * store's callback. A file at that path comes first; a built-in is made only when no text can be
 * read and the path's stem matches its name.
 */
#include "engine/render/Materials.h"

#include "engine/core/Log.h"
#include "engine/data/AssetStore.h"

namespace engine {

std::string Materials::pathFor(std::string_view name) { return "materials/" + std::string(name) + ".json"; }

Material* Materials::find(std::string_view name) {
    // The store may be asked before the render types are registered (tests, tools).
    static const bool registered = [] {
        // The static's initialiser runs on the first call only, so registration happens once and
        // before the load below.
        AssetStore::registerLoader<Material>(&Materials::load);
        return true;
    }();
    (void)registered;
    return AssetStore::load<Material>(pathFor(name)).get();
}

std::unique_ptr<Material> Materials::load(const std::string& assetPath) {
    std::string stem = assetPath;
    if (const size_t slash = stem.find_last_of('/'); slash != std::string::npos) stem = stem.substr(slash + 1);
    if (stem.size() > 5 && stem.ends_with(".json")) stem.resize(stem.size() - 5);
    std::unique_ptr<Material> m;
    if (auto text = AssetStore::readText(assetPath)) {
        const auto doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_discarded()) {
            Log::error(assetPath + ": not valid JSON");
            // Broken JSON ends here, even for a built-in's name, so the built-in does not hide the
            // error.
            return nullptr;
        }
        m = Material::fromJson(doc, assetPath);
    } else if (stem == kSpriteDefault) {
        m = std::make_unique<Material>(&Shader::spriteDefault());
    } else if (stem == kAlphaMask) {
        m = std::make_unique<Material>(&Shader::alphaMask());
    }
    if (m) m->setName(stem);
    return m;
}

}  // namespace engine
