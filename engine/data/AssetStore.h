#pragma once
// The asset store: resolves asset paths inside the asset folders only, reads files through SDL's
// stream interface (so they can come from an app package), loads assets of registered kinds once
// and keeps them under their path, and owns assets made at run time until they are destroyed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/Asset.h"

namespace engine {

class AssetStore {
public:
    /// Folders searched in order. Defaults: generated/ and assets/ beside the program, or one folder
    /// up (a build tree), or in ../share/vantor (an installed tree, wherever it was moved).
    static void setRoots(std::vector<std::string> roots);
    /// The default folders found from the program's location (empty when none; `searched` then
    /// lists the asset folders looked for).
    static std::vector<std::string> findDefaultRoots(std::vector<std::string>* searched = nullptr);
    /// The asset folders looked for when the defaults were found (for the error when none was).
    static const std::vector<std::string>& searchedPlaces();
    static const std::vector<std::string>& roots();

    /// True for a relative path of plain segments: no absolute path, no "..", no backslash, no NUL.
    static bool isSafePath(std::string_view path);
    /// The file for an asset path in the first root that has it; "" when unsafe or missing.
    static std::string resolve(std::string_view path);
    static std::optional<std::vector<std::uint8_t>> readBytes(std::string_view path);
    static std::optional<std::string> readText(std::string_view path);

    /// Makes an asset of type T from a path; returns nullptr (and logs) on failure.
    template <class T>
    static void registerLoader(std::function<std::unique_ptr<T>(const std::string& path)> loader) {
        loaders()[std::type_index(typeid(T))] = [loader](const std::string& p) -> std::unique_ptr<Asset> {
            return loader(p);
        };
    }

    /// The asset of kind T at path, loaded on first use; empty when missing (logged once).
    template <class T>
    static Ref<T> load(std::string_view path) {
        return Ref<T>(dynamic_cast<T*>(load(typeid(T), path)));
    }
    static Asset* load(const std::type_info& type, std::string_view path);

    /// Takes ownership of an asset made at run time; it lives until destroy() and the next collect().
    template <class T>
    static T* adopt(std::unique_ptr<T> asset) {
        T* raw = asset.get();
        adoptAsset(std::move(asset));
        return raw;
    }
    /// Destroys an asset at the next collect() (end of frame); its handles then read as empty.
    static void destroy(Asset* asset);
    /// Frees assets destroyed since the last call.
    static void collect();
    /// Forgets every loaded and run-time asset (tests, shutdown), then calls the onClear callbacks.
    static void clearCache();
    /// Forgets every run-time asset and every one destroyed but not yet freed; loaded assets stay.
    static void clearRuntime();
    /// Called after every clearCache: caches of what is loaded, kept elsewhere, forget it too.
    static void onClear(std::function<void()> callback);
    static int runtimeAssetCount();

private:
    using AnyLoader = std::function<std::unique_ptr<Asset>(const std::string&)>;
    static std::unordered_map<std::type_index, AnyLoader>& loaders();
    static void adoptAsset(std::unique_ptr<Asset> asset);
};

}  // namespace engine
