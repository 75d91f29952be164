/*
 * Finds, loads and owns assets around one shared state. A typed load goes through the cache, the
 * list of known failures and the path check before it reaches the registered loader, and the
 * result is kept under its type and path. File reads go through resolve, which tries the roots in
 * order. Destruction has two steps: destroy only flags and queues an asset, and collect frees it
 * later, whether it was loaded or made at run time.
 */
#include "engine/data/AssetStore.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/data/Template.h"


namespace engine {
namespace {

struct StoreState {
    std::vector<std::string> searched;
    // Members initialise in declaration order, so searched must stay above roots, whose
    // initialiser fills it.
    std::vector<std::string> roots = AssetStore::findDefaultRoots(&searched);
    std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Asset>> loaded;
    // Keys whose load failed; load answers nullptr for them without trying or logging again until
    // clearCache.
    std::vector<std::pair<std::type_index, std::string>> failed;
    std::vector<std::unique_ptr<Asset>> runtime;
    // Not owning: these point at assets held in loaded or runtime, so entries must go before or
    // together with their owners.
    std::vector<Asset*> pending;
    // Assets being loaded now, outermost first: a file that asks for itself on the way is a cycle.
    std::vector<std::pair<std::type_index, std::string>> loading;
};

// Only regular files are assets: a folder reads as endless, a named pipe blocks the reader.
// A path the file system does not know may still come from an app package through SDL.
bool regularOrPackaged(const std::string& full) {
    // With an error_code, status reports failure through ec instead of throwing.
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(full, ec);
    if (ec || st.type() == std::filesystem::file_type::not_found) return true;
    if (st.type() == std::filesystem::file_type::regular) return true;
    Log::error("asset '" + full + "' is not a regular file; refused");
    return false;
}

// Built on first use, which is also when the default roots are looked up.
StoreState& state() {
    static StoreState s;
    return s;
}

}  // namespace

// Starts with the Template loader in place. Registering a type again replaces its loader.
std::unordered_map<std::type_index, AssetStore::AnyLoader>& AssetStore::loaders() {
    static std::unordered_map<std::type_index, AnyLoader> l = [] {
        std::unordered_map<std::type_index, AnyLoader> m;
        m[std::type_index(typeid(Template))] = [](const std::string& p) -> std::unique_ptr<Asset> {
            return SceneFile::loadTemplate(p);
        };
        return m;
    }();
    return l;
}

std::vector<std::string> AssetStore::findDefaultRoots(std::vector<std::string>* searched) {
    // The program's own folder (a build tree holds assets/ and generated/ beside the programs),
    // its parent (test programs one level down), and the installed data folder beside bin/.
    std::string base = ".";
    if (char* path = SDL_GetBasePath()) {
        base = path;
        SDL_free(path);
        while (base.size() > 1 && base.back() == '/') base.pop_back();
    }
    // For a program in /opt/app/bin this tries /opt/app/bin, then /opt/app, then the data folder
    // under /opt/app/share. The first place with an assets folder wins and the rest are not looked
    // at.
    const std::filesystem::path dir(base);
    for (const std::filesystem::path& place : {dir, dir.parent_path(), dir.parent_path() / "share" / "vantor"}) {
        std::error_code ec;
        const std::filesystem::path assets = place / "assets";
        if (searched) searched->push_back(assets.lexically_normal().string());
        if (!std::filesystem::is_directory(assets, ec)) continue;
        std::vector<std::string> roots;
        // Listed ahead of assets, so a generated file hides one of the same path there.
        if (std::filesystem::is_directory(place / "generated", ec)) roots.push_back((place / "generated").lexically_normal().string());
        roots.push_back(assets.lexically_normal().string());
        return roots;
    }
    return {};
}

const std::vector<std::string>& AssetStore::searchedPlaces() { return state().searched; }

// Affects later file look-ups only; assets already cached and failures already recorded stay until
// clearCache.
void AssetStore::setRoots(std::vector<std::string> roots) { state().roots = std::move(roots); }

const std::vector<std::string>& AssetStore::roots() { return state().roots; }

bool AssetStore::isSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The <= lets a trailing slash show up as an empty last segment: for "a/b/" start reaches 4,
    // the size, and the path is refused. For "a/b" start becomes 4 with size 3 and the loop ends.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view seg = path.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string AssetStore::resolve(std::string_view path) {
    if (!isSafePath(path)) return {};
    for (const std::string& root : state().roots) {
        std::string full = root + "/" + std::string(path);
        // Something other than a regular file ends the search here; later roots are not tried.
        if (!regularOrPackaged(full)) return {};
        if (SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb")) {
            SDL_RWclose(rw);
            return full;
        }
    }
    return {};
}

std::optional<std::vector<std::uint8_t>> AssetStore::readBytes(std::string_view path) {
    if (!isSafePath(path)) {
        Log::error("asset path '" + std::string(path) + "' is not inside the asset folders; refused");
        return std::nullopt;
    }
    const std::string full = resolve(path);
    // A missing file is not logged here, so callers can probe for optional files.
    if (full.empty()) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
    if (!rw) return std::nullopt;
    const Sint64 size = SDL_RWsize(rw);
    std::vector<std::uint8_t> data(size > 0 ? static_cast<size_t>(size) : 0);
    // An empty file is a success with no bytes, so the read is skipped.
    const size_t got = data.empty() ? 0 : SDL_RWread(rw, data.data(), 1, data.size());
    SDL_RWclose(rw);
    if (got != data.size()) {
        Log::error("asset '" + full + "' could not be read whole");
        return std::nullopt;
    }
    return data;
}

std::optional<std::string> AssetStore::readText(std::string_view path) {
    auto bytes = readBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

Asset* AssetStore::load(const std::type_info& type, std::string_view path) {
    StoreState& s = state();
    // The type is part of the key, so one path can be held as several kinds of asset at once.
    const auto key = std::make_pair(std::type_index(type), std::string(path));
    if (auto it = s.loaded.find(key); it != s.loaded.end()) return it->second.get();
    if (std::find(s.failed.begin(), s.failed.end(), key) != s.failed.end()) return nullptr;
    auto loader = loaders().find(std::type_index(type));
    std::unique_ptr<Asset> asset;
    if (!isSafePath(path)) {
        Log::error("asset path '" + std::string(path) + "' is not inside the asset folders; refused");
    } else if (loader == loaders().end()) {
        Log::error("no loader for assets of the kind asked for '" + std::string(path) + "'");
    } else if (std::find(s.loading.begin(), s.loading.end(), key) != s.loading.end()) {
        std::string chain;
        // If a loads b and b asks for a, loading holds a, b and the message reads "a -> b -> a".
        for (auto it = std::find(s.loading.begin(), s.loading.end(), key); it != s.loading.end(); ++it)
            chain += it->second + " -> ";
        Log::error("asset '" + std::string(path) + "' includes itself (" + chain + std::string(path) + "); refused");
        // Not recorded as failed: the outer load of the same file goes on and may still succeed.
        return nullptr;
    } else {
        // The loader may call load again for assets it depends on; the key stays on the stack
        // meanwhile so a cycle is noticed.
        s.loading.push_back(key);
        asset = loader->second(std::string(path));
        s.loading.pop_back();
        if (!asset) Log::error("asset '" + std::string(path) + "' is missing or unreadable");
    }
    // An unsafe path, an unknown kind and a failed loader all end here and are remembered, which
    // keeps the log to one message per key.
    if (!asset) {
        s.failed.push_back(key);
        return nullptr;
    }
    asset->setPath(std::string(path));
    Asset* raw = asset.get();
    s.loaded.emplace(key, std::move(asset));
    return raw;
}

void AssetStore::adoptAsset(std::unique_ptr<Asset> asset) { state().runtime.push_back(std::move(asset)); }

void AssetStore::destroy(Asset* asset) {
    // The flag keeps an asset from being queued twice, which would make collect touch it after it
    // was freed.
    if (!asset || asset->destroyPending()) return;
    asset->setDestroyPending();
    state().pending.push_back(asset);
}

void AssetStore::collect() {
    StoreState& s = state();
    if (s.pending.empty()) return;
    std::vector<Asset*> pending;
    // Swapped out first, so a destroy() call made while assets are being freed queues for the next
    // collect instead of changing the list being walked.
    pending.swap(s.pending);
    for (Asset* a : pending) {
        a->markDead();
        auto it = std::find_if(s.runtime.begin(), s.runtime.end(), [a](const auto& p) { return p.get() == a; });
        if (it != s.runtime.end()) {
            s.runtime.erase(it);
            continue;
        }
        // The map is ordered by key, not by pointer, hence the scan. Once the entry is gone, the
        // next load of that path reads the file again.
        for (auto lit = s.loaded.begin(); lit != s.loaded.end(); ++lit)
            if (lit->second.get() == a) {
                s.loaded.erase(lit);
                break;
            }
    }
}

namespace {
// Kept apart from StoreState; clearCache runs these callbacks but does not remove them.
std::vector<std::function<void()>>& clearCallbacks() {
    static std::vector<std::function<void()>> callbacks;
    return callbacks;
}
}  // namespace

void AssetStore::clearCache() {
    StoreState& s = state();
    // The queue goes first, since its pointers would dangle once the owners below are cleared.
    s.pending.clear();
    s.loaded.clear();
    s.failed.clear();
    s.runtime.clear();
    // Runs last, so callbacks see a store that is already empty.
    for (const auto& callback : clearCallbacks()) callback();
}

void AssetStore::clearRuntime() {
    // Must come before the clear: the queue may point at run-time assets, and collect marks each
    // one dead through that pointer.
    collect();
    state().runtime.clear();
}

void AssetStore::onClear(std::function<void()> callback) { clearCallbacks().push_back(std::move(callback)); }

int AssetStore::runtimeAssetCount() { return static_cast<int>(state().runtime.size()); }

}  // namespace engine
