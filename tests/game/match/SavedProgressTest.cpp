// Stored progress: gold total, unlock string, weapon records and what a finished match stores.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProgressFixture.h"
#include "engine/core/Log.h"
#include "engine/data/StoredSettings.h"
#include "game/match/Data.h"
#include "game/match/ReadWriteFileText.h"
#include "game/match/SavedProgress.h"
#include "game/match/Setting.h"

using engine::Log;
using engine::LogLevel;

namespace {

// Reads the whole file in binary mode, so two snapshots compare byte for byte with no newline
// translation. A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Writes one character per record in record order, so a single comparison checks both the pattern
// and the number of records. Three records with the middle one locked give "101".
std::string openFlags(const std::vector<Gun>& records) {
    std::string flags;
    for (const Gun& g : records) flags += g.State ? '1' : '0';
    return flags;
}

using SavedProgressTest = ProgressFixture;

// Both passes share one fixture: the first runs on the untouched settings file, the second stores
// empty strings and reopens the file before loading.
TEST_F(SavedProgressTest, FirstRunHasNoGoldAndThreeOpenSlots) {
    // Absent and empty stored values both mean "nothing stored yet".
    for (bool storeEmpty : {false, true}) {
        SCOPED_TRACE(storeEmpty ? "empty values stored" : "nothing stored");
        if (storeEmpty) {
            ReadWriteFileText::SaveStringToSettings(Data::_Gold, "");
            ReadWriteFileText::SaveStringToSettings(Data::_LinkPic, "");
            restart();
        }
        // A value other than 0 is planted first, so the mirror check below passes only if LoadGold
        // itself writes Setting::Gold.
        Setting::Gold = 42;
        // The capture starts before the first load, so the count at the end of the pass covers the
        // gold, the unlock string and the records together.
        Log::Capture log;
        EXPECT_EQ(SavedProgress::LoadGold(), 0) << "expected no gold on a first run";
        EXPECT_EQ(Setting::Gold, 0) << "expected Setting::Gold to mirror the stored total";
        EXPECT_EQ(SavedProgress::LoadUnlockString(), "1*1*1*0*0*0*0*0*0*0*0*0") << "expected the default unlocks";
        std::vector<Gun> records = SavedProgress::LoadGunRecords();
        // A hard stop is needed here because the loop below indexes records 0 to 11 without a
        // further size check.
        ASSERT_EQ(records.size(), 12u) << "expected one record per slot";
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(records[i].Index, i) << "expected record " << i << " to describe slot " << i;
            EXPECT_EQ(records[i].Ammo, 1) << "expected starting ammunition 1 for slot " << i;
            EXPECT_EQ(records[i].State, i < 3) << "expected only slots 0-2 open, slot " << i;
        }
        EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 0)
            << "expected nothing stored not to be reported as a problem";
    }
}

// SetUp opens a path inside a newly made directory, so the file can exist at the end only if
// something wrote it. The returned values do not matter here.
TEST_F(SavedProgressTest, ReadingProgressWritesNothing) {
    SavedProgress::LoadGold();
    SavedProgress::LoadGunRecords();
    EXPECT_FALSE(std::filesystem::exists(file_)) << "expected reading not to create the settings file";
}

// Pairs a gold total with the unlock string it must give. Each threshold reached opens one more
// slot on top of the first three: 12 gold has reached 3, 7 and 12, so six entries are 1.
struct Edge {
    std::int32_t total;
    const char* unlock;
};

// Totals on both sides of every threshold (3, 7, 12, 18, 24, 32, 45, 60, 90).
const Edge kEdges[] = {
    {0, "1*1*1*0*0*0*0*0*0*0*0*0"},  {2, "1*1*1*0*0*0*0*0*0*0*0*0"},  {3, "1*1*1*1*0*0*0*0*0*0*0*0"},
    {6, "1*1*1*1*0*0*0*0*0*0*0*0"},  {7, "1*1*1*1*1*0*0*0*0*0*0*0"},  {11, "1*1*1*1*1*0*0*0*0*0*0*0"},
    {12, "1*1*1*1*1*1*0*0*0*0*0*0"}, {17, "1*1*1*1*1*1*0*0*0*0*0*0"}, {18, "1*1*1*1*1*1*1*0*0*0*0*0"},
    {23, "1*1*1*1*1*1*1*0*0*0*0*0"}, {24, "1*1*1*1*1*1*1*1*0*0*0*0"}, {31, "1*1*1*1*1*1*1*1*0*0*0*0"},
    {32, "1*1*1*1*1*1*1*1*1*0*0*0"}, {44, "1*1*1*1*1*1*1*1*1*0*0*0"}, {45, "1*1*1*1*1*1*1*1*1*1*0*0"},
    {59, "1*1*1*1*1*1*1*1*1*1*0*0"}, {60, "1*1*1*1*1*1*1*1*1*1*1*0"}, {89, "1*1*1*1*1*1*1*1*1*1*1*0"},
    {90, "1*1*1*1*1*1*1*1*1*1*1*1"}, {5000, "1*1*1*1*1*1*1*1*1*1*1*1"},
};

// Checks the mapping alone, without storage. The totals just below and at a threshold catch a
// wrong comparison: 11 gold must still give five open slots and 12 must give six.
TEST_F(SavedProgressTest, UnlockStringFollowsEveryThresholdEdge) {
    for (const Edge& e : kEdges) {
        EXPECT_EQ(SavedProgress::UnlockStringForGold(e.total), e.unlock) << "expected the unlocks for total " << e.total;
    }
}

TEST_F(SavedProgressTest, WonMatchStoresTotalAndUnlocksReadByTheNextMatch) {
    for (const Edge& e : kEdges) {
        // The award below is 1, so a total of 0 would have to start from -1 gold. That row is left
        // to the pure mapping test.
        if (e.total < 1) continue;
        SCOPED_TRACE("total " + std::to_string(e.total));
        // Starting one short makes the award land exactly on the row's total. For the row of 12,
        // 11 + 1 = 12 and the sixth slot opens with this win.
        Setting::Gold = e.total - 1;
        SavedProgress::SaveWonMatch(1);
        EXPECT_EQ(Setting::Gold, e.total) << "expected Setting::Gold to hold the new total";

        // Reopens the file and resets the match choices, so everything read below comes from disk
        // and not from values left in memory by the save.
        restart();
        EXPECT_EQ(ReadWriteFileText::GetStringFromSettings("Gold.txt"), std::to_string(e.total))
            << "expected the total stored as decimal text";
        EXPECT_EQ(ReadWriteFileText::GetStringFromSettings("Pick.txt"), e.unlock)
            << "expected the unlock string of the new total stored";
        EXPECT_EQ(SavedProgress::LoadGold(), e.total) << "expected the next run to read the total back";
        std::string flags = openFlags(SavedProgress::LoadGunRecords());
        std::string expected;
        // Drops the separators so the stored text has the same form as openFlags:
        // "1*1*1*1*0*0*0*0*0*0*0*0" becomes "111100000000".
        for (const char* c = e.unlock; *c; ++c) {
            if (*c != '*') expected += *c;
        }
        EXPECT_EQ(flags, expected) << "expected the next match's records to follow the stored string";
    }
}

TEST_F(SavedProgressTest, WinFromFiveToSevenOpensSlotFour) {
    ReadWriteFileText::SaveStringToSettings("Gold.txt", "5");
    restart();
    // The restart has put Setting::Gold back to its start value, and a win adds to that field.
    // Loading first brings the stored 5 into it, so the award of 2 gives 7.
    SavedProgress::LoadGold();
    ASSERT_TRUE(SavedProgress::SaveMatchResult(0, 2)) << "expected a green single-player win to be stored";
    restart();
    EXPECT_EQ(SavedProgress::LoadGold(), 7) << "expected 5 + 2 gold";
    std::vector<Gun> records = SavedProgress::LoadGunRecords();
    ASSERT_EQ(records.size(), 12u) << "expected 12 records";
    // 7 gold has reached the thresholds 3 and 7, which open slots 3 and 4. Slot 5 needs 12.
    EXPECT_TRUE(records[4].State) << "expected slot 4 open from 7 gold";
    EXPECT_FALSE(records[5].State) << "expected slot 5 still locked below 12 gold";
}

// Team 0 is green and team 1 is blue; typeGame 0 is single player and 1 is two players. The four
// rows cover every combination, and only green winning in single player may store.
TEST_F(SavedProgressTest, OnlyAGreenSinglePlayerWinStoresAnything) {
    struct Case {
        const char* name;
        int winningTeam;
        std::int32_t typeGame;
        bool stores;
    };
    const Case cases[] = {
        {"single player, blue wins (match lost)", 1, 0, false},
        {"two players, green wins", 0, 1, false},
        {"two players, blue wins", 1, 1, false},
        {"single player, green wins", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from the same two stored keys, so what one row stores cannot reach the
        // next.
        engine::StoredSettings::deleteAll();
        ReadWriteFileText::SaveStringToSettings("Gold.txt", "10");
        ReadWriteFileText::SaveStringToSettings("Pick.txt", "1*1*1*0*0*0*0*0*0*0*0*0");
        // Taken after both saves, which write to disk at once, and before the result is saved.
        // Taken any earlier, it would differ from the final file even when the result stores
        // nothing.
        const std::string before = readFile(file_);
        Setting::Gold = 10;
        Setting::TypeGame = c.typeGame;

        EXPECT_EQ(SavedProgress::SaveMatchResult(c.winningTeam, 2), c.stores) << "expected the stored flag";
        // The award of 2 takes 10 to 12, which has reached 3, 7 and 12. The stored string must
        // therefore show six open slots, although it held only three before the win.
        if (c.stores) {
            EXPECT_EQ(Setting::Gold, 12) << "expected the award added";
            restart();
            EXPECT_EQ(ReadWriteFileText::GetStringFromSettings("Gold.txt"), "12") << "expected the new total";
            EXPECT_EQ(ReadWriteFileText::GetStringFromSettings("Pick.txt"), "1*1*1*1*1*1*0*0*0*0*0*0")
                << "expected the unlocks of 12 gold";
        } else {
            EXPECT_EQ(Setting::Gold, 10) << "expected the gold total unchanged";
            EXPECT_EQ(readFile(file_), before) << "expected the settings file untouched";
        }
    }
}

// 89 + 3 = 92 passes the last threshold of 90, so the win opens all twelve slots before the reset
// closes nine of them again. Gold and unlocks are separate keys, which lets one be reset without
// the other.
TEST_F(SavedProgressTest, UnlockResetKeepsGoldAndTheNextWinRestoresUnlocks) {
    Setting::Gold = 89;
    SavedProgress::SaveWonMatch(3);
    SavedProgress::ResetUnlocks();

    restart();
    EXPECT_EQ(ReadWriteFileText::GetStringFromSettings("Gold.txt"), "92") << "expected the reset to keep the gold";
    // This load is also a step of the test: after the restart it puts 92 back into Setting::Gold,
    // from which the next win counts.
    EXPECT_EQ(SavedProgress::LoadGold(), 92) << "expected the high total read back";
    EXPECT_EQ(openFlags(SavedProgress::LoadGunRecords()), "111000000000")
        << "expected only slots 0-2 open after the reset despite the high total";

    // Going from 92 to 93 crosses no threshold. All slots can open again only if the string is
    // built from the whole total and not from what this award adds.
    SavedProgress::SaveWonMatch(1);
    restart();
    EXPECT_EQ(openFlags(SavedProgress::LoadGunRecords()), "111111111111")
        << "expected the next win to rewrite the unlocks from the whole total";
}

// Entries are compared as text: "01", "+1" and "1.0" would equal one as numbers, and " 1" and "1 "
// would match after trimming, yet all of them must stay locked.
TEST_F(SavedProgressTest, OnlyAnEntryOfExactlyOneIsOpen) {
    struct Case {
        const char* entry;
        bool open;
    };
    const Case cases[] = {
        {"1", true},    {"0", false},   {"true", false}, {" 1", false},
        {"1 ", false},  {"01", false},  {"", false},     {"2", false},
        {"1.0", false}, {"+1", false},  {"I", false},    {"\xef\xbc\x91", false},  // full-width digit one
    };
    for (const Case& c : cases) {
        // The tested entry sits between two open ones, so an entry that upset the splitting would
        // show in its neighbours or in the count. The empty entry gives "1**1", which is still
        // three records.
        ReadWriteFileText::SaveStringToSettings("Pick.txt", std::string("1*") + c.entry + "*1");
        restart();
        std::vector<Gun> records = SavedProgress::LoadGunRecords();
        ASSERT_EQ(records.size(), 3u) << "expected one record per entry for '" << c.entry << "'";
        EXPECT_EQ(records[1].State, c.open) << "expected entry '" << c.entry << "' open: " << c.open;
        EXPECT_TRUE(records[0].State && records[2].State) << "expected the neighbours of '" << c.entry << "' open";
    }
}

TEST_F(SavedProgressTest, RecordsTakeTheirAmmunitionEntryAndIgnoreTheSpareOnes) {
    std::vector<Gun> standard = SavedProgress::BuildGunRecords(SavedProgress::DefaultUnlockString);
    ASSERT_EQ(standard.size(), 12u) << "expected 12 records from 12 unlock and 14 ammunition entries";
    for (const Gun& g : standard) EXPECT_EQ(g.Ammo, 1) << "expected ammunition 1 for slot " << g.Index;

    // Twelve different counts from 5 to 16 show which entry each record takes: record i must hold
    // i + 5. The two -1 entries at the end have no unlock entry and must not produce records.
    std::vector<Gun> counted = SavedProgress::BuildGunRecords(SavedProgress::DefaultUnlockString,
                                                              "5*6*7*8*9*10*11*12*13*14*15*16*-1*-1");
    ASSERT_EQ(counted.size(), 12u) << "expected entries 12 and 13 to make no record";
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(counted[i].Ammo, i + 5) << "expected record " << i << " to take ammunition entry " << i;
    }

    std::vector<Gun> gaps = SavedProgress::BuildGunRecords("1**1", Data::_LinkAmmo);
    EXPECT_EQ(openFlags(gaps), "101") << "expected an empty entry to be a locked record of its own";

    Log::Capture log;
    // Here the unlock string is the longer side, with 16 entries against 14 for ammunition. The
    // shorter list sets the number of records, and the surplus unlock entries are reported.
    std::vector<Gun> tooLong = SavedProgress::BuildGunRecords("1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1", Data::_LinkAmmo);
    EXPECT_EQ(tooLong.size(), 14u) << "expected no record beyond the ammunition entries";
    EXPECT_TRUE(log.contains(LogLevel::Warning, "unlock string")) << "expected the overlong string reported";

    log.clear();
    // Covers both kinds of odd count: "x" is no number and becomes 0 with a warning, while "-2" is
    // a number and is kept with its sign.
    std::vector<Gun> badAmmo = SavedProgress::BuildGunRecords("1*1", "x*-2");
    ASSERT_EQ(badAmmo.size(), 2u) << "expected two records";
    EXPECT_EQ(badAmmo[0].Ammo, 0) << "expected unreadable ammunition read as 0";
    EXPECT_EQ(badAmmo[1].Ammo, -2) << "expected a negative count read as written";
    EXPECT_TRUE(log.contains(LogLevel::Warning, "\"x\"")) << "expected the unreadable entry reported";
}

TEST_F(SavedProgressTest, GoldThatIsNotDecimalTextReadsZeroAndIsLogged) {
    // Only plain decimal digits within 32 bits count as gold, so signs, spaces, exponents,
    // fractions, prefixes and separators are all refused. 2147483648 is one more than the largest
    // value, so it must read as 0 and not wrap to a negative total.
    const char* bad[] = {"abc", "-5", "+5", " 5", "5 ", "1e3", "3.0", "0x10", "1_000",
                         "2147483648", "99999999999", "\xef\xbc\x91\xef\xbc\x97" /* full-width 17 */};
    for (const char* value : bad) {
        ReadWriteFileText::SaveStringToSettings("Gold.txt", value);
        restart();
        Setting::Gold = 123;
        Log::Capture log;
        EXPECT_EQ(SavedProgress::LoadGold(), 0) << "expected '" << value << "' read as 0 gold";
        EXPECT_EQ(Setting::Gold, 0) << "expected Setting::Gold 0 for '" << value << "'";
        EXPECT_TRUE(log.contains(LogLevel::Warning, "Gold.txt") && log.contains(LogLevel::Warning, value))
            << "expected a warning naming the key and the value '" << value << "'";
    }

    struct Good {
        const char* text;
        std::int32_t gold;
    };
    // The accepted side of the same rule: leading zeros are allowed and do not mean octal, so
    // "007" is 7, and the largest 32-bit value still fits.
    const Good good[] = {{"0", 0}, {"17", 17}, {"007", 7}, {"2147483647", std::numeric_limits<std::int32_t>::max()}};
    for (const Good& g : good) {
        Log::Capture log;
        EXPECT_EQ(SavedProgress::ParseGold(g.text), g.gold) << "expected '" << g.text << "' read as " << g.gold;
        EXPECT_EQ(log.count(LogLevel::Warning), 0) << "expected no warning for '" << g.text << "'";
    }
}

TEST_F(SavedProgressTest, StoredTotalStaysValidGoldText) {
    // 2147483646 + 3 would pass the 32-bit range. The sum must stop at 2147483647, because a
    // larger number stored as text would be refused by the next load and read as 0 gold.
    Setting::Gold = std::numeric_limits<std::int32_t>::max() - 1;
    SavedProgress::SaveWonMatch(3);
    EXPECT_EQ(ReadWriteFileText::GetStringFromSettings("Gold.txt"), "2147483647")
        << "expected the total to stop at the largest 32-bit value";

    // Adding -4 would leave 6; the award must count as 0, so the stored total stays 10.
    Setting::Gold = 10;
    SavedProgress::SaveWonMatch(-4);
    EXPECT_EQ(ReadWriteFileText::GetStringFromSettings("Gold.txt"), "10") << "expected a negative award to take nothing";
}

// Needs no fixture, since splitting works on the given text alone. A text with n stars gives n + 1
// entries: "1**" has two stars and gives three, and the empty text gives one empty entry. Spaces
// are kept.
TEST(SplitEntriesTest, EveryStarSeparatesAndEmptyEntriesCount) {
    struct Case {
        const char* text;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"", {""}}, {"1", {"1"}}, {"1*0", {"1", "0"}}, {"*", {"", ""}}, {"1**", {"1", "", ""}}, {" 1 * 0", {" 1 ", " 0"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SavedProgress::SplitEntries(c.text), c.entries) << "expected the entries of '" << c.text << "'";
    }
}

}  // namespace
