#pragma once
// The player's progress between runs: the gold total and the unlock string under the keys of Data,
// read and written through ReadWriteFileText, and the weapon records built from them at match start.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/match/Data.h"
#include "game/match/Gun.h"

class SavedProgress {
public:
    /// Unlock string when nothing is stored, and the one the unlock reset writes: slots 0-2 open.
    static constexpr std::string_view DefaultUnlockString = "1*1*1*0*0*0*0*0*0*0*0*0";

    /// Entries of a "*"-separated text; empty entries count ("" is one empty entry).
    static std::vector<std::string> SplitEntries(std::string_view text);

    /// Gold total from its stored text: "" is 0; anything but decimal digits fitting 32 bits is
    /// logged with the key and the value and read as 0.
    static std::int32_t ParseGold(std::string_view text);
    /// Sets Setting::Gold from the stored gold total and returns it (home scene start).
    static std::int32_t LoadGold();

    /// The stored unlock string, or DefaultUnlockString when it is empty or absent.
    static std::string LoadUnlockString();
    /// One record per unlock entry i: Index i, Ammo = ammunition entry i, State when the entry is
    /// exactly "1". Entries beyond the ammunition string are dropped with a warning.
    static std::vector<Gun> BuildGunRecords(std::string_view unlock, std::string_view ammo = Data::_LinkAmmo);
    /// Records from the stored unlock string and the ammunition string (match start, both teams).
    static std::vector<Gun> LoadGunRecords();

    /// Unlock string for a gold total: "1" for the open slots, "0" for the rest, 12 entries.
    static std::string UnlockStringForGold(std::int32_t total);

    /// After a won single-player match: stores Setting::Gold + award as the gold total, updates
    /// Setting::Gold, then stores the unlock string for the new total. A negative award counts as 0.
    static void SaveWonMatch(std::int32_t award);
    /// Game-over rule: saves (SaveWonMatch) only when team 0 (green) won a single-player match
    /// (Setting::TypeGame 0). Returns whether anything was stored.
    static bool SaveMatchResult(int winningTeam, std::int32_t award);

    /// Stores DefaultUnlockString, leaving the gold total alone (takes effect at the next match).
    static void ResetUnlocks();
};
