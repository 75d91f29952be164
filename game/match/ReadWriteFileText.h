#pragma once
// The storage operations through which all progress is kept: strings by key in the engine's
// stored settings, written to disk at once.
#include <string>
#include <string_view>

class ReadWriteFileText {
public:
    /// Stores `content` under `key` and immediately writes the stored settings to disk
    /// (a failed write is logged by the store; the value stays in memory).
    static void SaveStringToSettings(std::string_view key, std::string_view content);
    /// The string stored under `key`; empty when the key is absent or holds another kind.
    static std::string GetStringFromSettings(std::string_view key);
};
