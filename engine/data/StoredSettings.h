#pragma once
// Stored settings: integers, floats and strings by key, kept in one JSON file in the user's data
// directory and written only on save(). Writes are atomic (temporary file, flush and sync, rename).
// A missing file reads as empty; an unreadable or corrupt one is logged, kept aside as a backup
// ("<file>.corrupt-<n>") and read as empty.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class StoredSettings {
public:
    /// Files nested deeper than this (arrays and objects) are refused as corrupt.
    static constexpr int MaxNesting = 256;

    /// Uses this file from now on and reads it (discarding unsaved values). Empty: the default path.
    static void open(const std::string& path = {});
    /// The file in use: --settings FILE, else $XDG_DATA_HOME/vantor/settings.json (or
    /// ~/.local/share/vantor/settings.json, or SDL's per-user path).
    static const std::string& path();
    static std::string defaultPath();

    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
    static void deleteAll();

    /// Value stored under key; `fallback` when absent or of another kind.
    static std::int32_t getInt(std::string_view key, std::int32_t fallback = 0);
    static float getFloat(std::string_view key, float fallback = 0.0f);
    static std::string getString(std::string_view key, std::string_view fallback = {});

    static void setInt(std::string_view key, std::int32_t value);
    static void setFloat(std::string_view key, float value);
    /// Stored exactly as given (any bytes that are valid UTF-8).
    static void setString(std::string_view key, std::string_view value);

    /// Writes every value to the file atomically. Returns false (and logs) when it cannot.
    static bool save();

    /// Test hook: when set, save() stops after writing the temporary file, as a crash would.
    static void simulateCrashBeforeRename(bool on);
};

}  // namespace engine
