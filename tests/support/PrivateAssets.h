#pragma once
// A private asset folder for one test: a new temporary directory searched before the regular asset
// folders, with the stored settings kept in it; close() puts the asset folders back and removes it.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/data/AssetStore.h"
#include "engine/data/StoredSettings.h"

class PrivateAssets {
public:
    /// Makes the folder (named after prefix) and its subfolders, puts it first among the asset
    /// folders and opens "settings.json" in it. False when no temporary directory can be made.
    bool open(const std::string& prefix, const std::vector<std::string>& subfolders) {
        std::string templ = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(templ.data())) return false;
        dir_ = templ;
        for (const std::string& sub : subfolders) std::filesystem::create_directories(dir_ / sub);
        oldRoots_ = engine::AssetStore::roots();
        std::vector<std::string> roots{dir_.string()};
        roots.insert(roots.end(), oldRoots_.begin(), oldRoots_.end());
        engine::AssetStore::setRoots(roots);
        engine::StoredSettings::open((dir_ / "settings.json").string());
        return true;
    }
    /// Restores the asset folders, leaves the settings file empty and removes the folder.
    void close() {
        if (dir_.empty()) return;
        engine::AssetStore::setRoots(oldRoots_);
        engine::StoredSettings::open((dir_ / "none" / "settings.json").string());
        engine::StoredSettings::deleteAll();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        dir_.clear();
    }
    /// Writes an asset file at a path inside the folder.
    void write(const std::string& assetPath, const std::string& text) const { std::ofstream(dir_ / assetPath) << text; }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::vector<std::string> oldRoots_;
};
