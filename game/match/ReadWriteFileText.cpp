/*
 * Passes strings to and from the engine's stored settings, following each write with a save at
 * once.
 */
#include "game/match/ReadWriteFileText.h"

#include "engine/data/StoredSettings.h"

void ReadWriteFileText::SaveStringToSettings(std::string_view key, std::string_view content) {
    engine::StoredSettings::setString(key, content);
    engine::StoredSettings::save();
}

std::string ReadWriteFileText::GetStringFromSettings(std::string_view key) {
    return engine::StoredSettings::getString(key);
}
