/*
 * Turns stored text into gold totals and weapon records, and writes both back after a won match.
 * Loading splits the unlock and ammunition strings and pairs them by position; saving derives the
 * unlock string from the new gold total, so the two stored values change together. Setting::Gold
 * is the shared running total that LoadGold fills and SaveWonMatch raises.
 */
#include "game/match/SavedProgress.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/core/Log.h"
#include "game/match/ReadWriteFileText.h"
#include "game/match/Setting.h"
#include "game/weapons/WeaponCatalog.h"

namespace {

// Empty text is refused here, since the loop alone would accept it.
bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Ammunition entries are signed decimal integers; an unreadable one counts as 0.
std::int32_t parseAmmo(const std::string& text, std::size_t index) {
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test rejects trailing characters: "3x" parses a 3 but stops early, so it counts as
    // 0.
    if (ec != std::errc() || end != text.data() + text.size()) {
        engine::Log::warning("ammunition entry " + std::to_string(index) + " is not a decimal integer: \"" + text +
                             "\", using 0");
        return 0;
    }
    return value;
}

}  // namespace

std::vector<std::string> SavedProgress::SplitEntries(std::string_view text) {
    std::vector<std::string> entries;
    std::size_t start = 0;
    while (true) {
        std::size_t star = text.find('*', start);
        if (star == std::string_view::npos) {
            // The tail is added even when empty, so the result has one entry more than there are
            // stars: "1**0" gives "1", "" and "0".
            entries.emplace_back(text.substr(start));
            return entries;
        }
        entries.emplace_back(text.substr(start, star - start));
        start = star + 1;
    }
}

std::int32_t SavedProgress::ParseGold(std::string_view text) {
    if (text.empty()) return 0;
    std::int32_t value = 0;
    // Only plain digits are gold text; a sign, spaces or other characters make the value unreadable.
    if (allDigits(text)) {
        // Digits alone do not ensure a fit: "2147483648" passes the digit test but is out of
        // range, so it falls through to the warning and 0.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec == std::errc() && end == text.data() + text.size()) return value;
    }
    engine::Log::warning("stored value \"" + std::string(Data::_Gold) + "\" is not a gold total: \"" +
                         std::string(text) + "\", reading 0");
    return 0;
}

std::int32_t SavedProgress::LoadGold() {
    // SaveWonMatch adds to this value without rereading the store, so loading has to come first or
    // the stored total is replaced by one built on whatever Gold held.
    Setting::Gold = ParseGold(ReadWriteFileText::GetStringFromSettings(Data::_Gold));
    return Setting::Gold;
}

std::string SavedProgress::LoadUnlockString() {
    std::string unlock = ReadWriteFileText::GetStringFromSettings(Data::_LinkPic);
    return unlock.empty() ? std::string(DefaultUnlockString) : unlock;
}

std::vector<Gun> SavedProgress::BuildGunRecords(std::string_view unlock, std::string_view ammo) {
    std::vector<std::string> picks = SplitEntries(unlock);
    std::vector<std::string> ammunition = SplitEntries(ammo);
    // Too many unlock entries would index past the ammunition list below. Spare ammunition is
    // simply unused: 12 unlock entries against the 14 of the default string give 12 records.
    if (picks.size() > ammunition.size()) {
        engine::Log::warning("unlock string has " + std::to_string(picks.size()) + " entries, more than the " +
                             std::to_string(ammunition.size()) + " ammunition entries; extra entries dropped");
        picks.resize(ammunition.size());
    }
    std::vector<Gun> records;
    records.reserve(picks.size());
    for (std::size_t i = 0; i < picks.size(); ++i) {
        records.emplace_back(static_cast<std::int32_t>(i), parseAmmo(ammunition[i], i), picks[i] == "1");
    }
    return records;
}

std::vector<Gun> SavedProgress::LoadGunRecords() { return BuildGunRecords(LoadUnlockString()); }

std::string SavedProgress::UnlockStringForGold(std::int32_t total) {
    // Slots open from the front without gaps: an open count of 3 yields three "1" entries followed
    // by "0" entries.
    const int open = WeaponCatalog::OpenSlotsForGold(total);
    std::string unlock;
    for (int i = 0; i < WeaponCatalog::SlotCount; ++i) {
        if (i > 0) unlock += '*';
        unlock += i < open ? '1' : '0';
    }
    return unlock;
}

void SavedProgress::SaveWonMatch(std::int32_t award) {
    // Added in 64 bits so the sum cannot wrap before the clamp: 2147483000 plus 1000 ends as
    // 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(Setting::Gold) + (award > 0 ? award : 0);
    // Gold text is never negative and must fit 32 bits.
    const auto total =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
    ReadWriteFileText::SaveStringToSettings(Data::_Gold, std::to_string(total));
    Setting::Gold = total;
    // Rebuilds the whole string from the total, replacing what was stored, so a slot opened by
    // other means does not survive a won match.
    ReadWriteFileText::SaveStringToSettings(Data::_LinkPic, UnlockStringForGold(total));
}

bool SavedProgress::SaveMatchResult(int winningTeam, std::int32_t award) {
    // The caller can tell from false that neither gold nor unlocks were touched.
    if (winningTeam != 0 || Setting::TypeGame != 0) return false;
    SaveWonMatch(award);
    return true;
}

void SavedProgress::ResetUnlocks() { ReadWriteFileText::SaveStringToSettings(Data::_LinkPic, DefaultUnlockString); }
