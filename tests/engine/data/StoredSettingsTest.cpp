// Stored settings: kinds, persistence, recovery from broken files and the atomic write.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/StoredSettings.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::StoredSettings;

namespace {

// Binary mode lets tests compare files byte for byte. A file that cannot be opened gives an empty
// string, so check existence separately where the difference matters.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Creates the parent directories, since the settings directory does not exist at the start of a
// test, and replaces earlier contents. Binary mode keeps deliberately broken bytes as they are.
void writeFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Restores one environment variable when it goes out of scope.
class EnvGuard {
public:
    // Copies the old value, because the pointer from getenv can go stale once the variable
    // changes. Only the pointer to the name is kept, so the name must outlive the guard, as a
    // string literal does.
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    // A variable that was not set before is removed again, not set to empty text; that is why the
    // old value is optional.
    ~EnvGuard() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Gives each test its own directory and settings path. StoredSettings is reached through static
// calls, so its state outlives a test and TearDown has to reset it. SetUp does not open the file:
// a test first puts the contents it needs in place and then opens it.
class StoredSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and templ
        // names the real directory only after the call.
        std::string templ = (fs::temp_directory_path() / "vantor-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr) << "expected a temporary directory";
        dir_ = templ;
        // A subdirectory that does not exist yet, so every save also has to create it.
        file_ = dir_ / "data" / "settings.json";
    }

    void TearDown() override {
        // A failed ASSERT in the crash test leaves before that test turns the switch off, so it is
        // turned off here for the next one.
        StoredSettings::simulateCrashBeforeRename(false);
        // A file that does not exist: resets the in-memory values without reading anything.
        StoredSettings::open((dir_ / "none" / "settings.json").string());
        StoredSettings::deleteAll();
        std::error_code ec;
        // The error_code form does not throw, so a failed cleanup cannot fail the test.
        fs::remove_all(dir_, ec);
    }

    void openFile() { StoredSettings::open(file_.string()); }
    // Plays the part of a program restart: values in memory are dropped and the file is read
    // again.
    void reopen() { openFile(); }
    /// Temporary files of saves beside the settings file.
    std::vector<fs::path> temporaries() const {
        std::vector<fs::path> out;
        std::error_code ec;
        // rfind at position 0 matches only the start of a name, so "settings.json.tmp" with any
        // ending counts and "settings.json.corrupt-1" does not. With the error code, a missing
        // directory gives an empty list instead of an exception.
        for (const auto& e : fs::directory_iterator(file_.parent_path(), ec))
            if (e.path().filename().string().rfind(file_.filename().string() + ".tmp", 0) == 0) out.push_back(e.path());
        return out;
    }
    // Backups lie beside the settings file: backup(1) is "settings.json.corrupt-1". The name
    // follows file_, so a test that changes file_ changes this too.
    fs::path backup(int n) const { return fs::path(file_.string() + ".corrupt-" + std::to_string(n)); }

    fs::path dir_;
    fs::path file_;
};

TEST_F(StoredSettingsTest, EveryKindSurvivesSaveAndReopen) {
    struct IntCase { const char* key; std::int32_t value; };
    struct FloatCase { const char* key; float value; };
    const IntCase ints[] = {{"zero", 0},
                            {"negative", -17},
                            {"max", std::numeric_limits<std::int32_t>::max()},
                            {"min", std::numeric_limits<std::int32_t>::min()}};
    // 0.1 and -1/3 have no exact binary form, so a text form with too few digits would change
    // their bits. The smallest denormal would show a flush to zero, and JSON has no number for
    // infinity, so it needs another form in the file.
    const FloatCase floats[] = {{"tenth", 0.1f},
                                {"third", -1.0f / 3.0f},
                                {"tiny", std::numeric_limits<float>::denorm_min()},
                                {"huge", std::numeric_limits<float>::max()},
                                {"inf", std::numeric_limits<float>::infinity()},
                                {"-inf", -std::numeric_limits<float>::infinity()}};
    openFile();
    for (const auto& c : ints) StoredSettings::setInt(c.key, c.value);
    for (const auto& c : floats) StoredSettings::setFloat(c.key, c.value);
    // Kept out of the table because only being NaN is checked for it, not its exact bits.
    StoredSettings::setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    StoredSettings::setString("Gold.txt", "17");
    ASSERT_TRUE(StoredSettings::save()) << "expected the save to succeed";
    ASSERT_TRUE(fs::exists(file_)) << "expected save to create the directory and the file";

    reopen();
    for (const auto& c : ints) {
        // The fallback 99 is none of the stored values, so a lost key cannot pass.
        EXPECT_EQ(StoredSettings::getInt(c.key, 99), c.value) << "expected int " << c.key << " back exactly";
    }
    for (const auto& c : floats) {
        float got = StoredSettings::getFloat(c.key, 99.0f);
        EXPECT_EQ(std::memcmp(&got, &c.value, sizeof got), 0)
            << "expected float " << c.key << " back bit for bit, got " << got;
    }
    EXPECT_TRUE(std::isnan(StoredSettings::getFloat("nan", 1.0f))) << "expected NaN to come back as NaN";
    EXPECT_EQ(StoredSettings::getString("Gold.txt"), "17") << "expected the string back";
}

// In the file each value is an object whose one member names its kind, as in {"int":3}. The three
// values here all look like 3, so only that tag keeps them apart after reading.
TEST_F(StoredSettingsTest, KindsStayApartInMemoryAndInTheFile) {
    openFile();
    StoredSettings::setInt("i", 3);
    StoredSettings::setFloat("f", 3.0f);
    StoredSettings::setString("s", "3");
    ASSERT_TRUE(StoredSettings::save()) << "expected the save to succeed";

    auto root = nlohmann::json::parse(readFile(file_));
    EXPECT_EQ(root["values"]["i"], nlohmann::json({{"int", 3}})) << "expected the int tagged as int: " << root;
    // The JSON library treats 3 and 3.0 as equal, so this proves the tag and the value, not how
    // the number is spelled in the file.
    EXPECT_EQ(root["values"]["f"], nlohmann::json({{"float", 3.0}})) << "expected the float tagged: " << root;
    EXPECT_EQ(root["values"]["s"], nlohmann::json({{"string", "3"}})) << "expected the string tagged: " << root;

    reopen();
    // A read under the wrong kind gives the fallback and never converts, even where that would be
    // exact, as from 3 to 3.0.
    EXPECT_EQ(StoredSettings::getFloat("i", -1.0f), -1.0f) << "expected an int not to read as a float";
    EXPECT_EQ(StoredSettings::getString("i", "fb"), "fb") << "expected an int not to read as a string";
    EXPECT_EQ(StoredSettings::getInt("f", -1), -1) << "expected a float not to read as an int";
    EXPECT_EQ(StoredSettings::getInt("s", -1), -1) << "expected a string not to read as an int";
    EXPECT_EQ(StoredSettings::getInt("i", -1), 3) << "expected the int under its own kind";

    // A key has one slot for all kinds, so the string displaces the int instead of standing beside
    // it.
    StoredSettings::setString("i", "now text");
    EXPECT_EQ(StoredSettings::getInt("i", -1), -1) << "expected a new kind to replace the old value";
    EXPECT_EQ(StoredSettings::getString("i"), "now text") << "expected the replacing string";
}

TEST_F(StoredSettingsTest, MissingFileReadsEmptyQuietly) {
    // The capture starts before the open so that messages from the open itself are counted.
    Log::Capture log;
    openFile();
    EXPECT_FALSE(StoredSettings::hasKey("Gold.txt")) << "expected no keys without a file";
    EXPECT_EQ(StoredSettings::getInt("pref_sound", 1), 1) << "expected the fallback without a file";
    EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 0)
        << "expected a missing file not to be reported as a problem";
    EXPECT_EQ(StoredSettings::path(), file_.string()) << "expected the opened path to be in use";
}

// Setting and deleting change memory only; save writes memory to the file and open replaces memory
// with the file. The first reopen comes without a save, so the new key is lost and the deleted one
// returns.
TEST_F(StoredSettingsTest, UnsavedValuesAndDeletionsFollowTheLastSave) {
    openFile();
    StoredSettings::setInt("kept", 1);
    StoredSettings::setInt("deleted", 2);
    StoredSettings::setInt("cleared", 3);
    ASSERT_TRUE(StoredSettings::save()) << "expected the save to succeed";

    StoredSettings::setInt("unsaved", 4);
    StoredSettings::deleteKey("deleted");
    EXPECT_FALSE(StoredSettings::hasKey("deleted")) << "expected deleteKey to take effect at once";
    reopen();
    EXPECT_FALSE(StoredSettings::hasKey("unsaved")) << "expected open() to discard unsaved values";
    EXPECT_TRUE(StoredSettings::hasKey("deleted")) << "expected an unsaved deletion to be discarded too";

    // Deleted a second time because the reopen brought the key back; this time a save follows.
    StoredSettings::deleteKey("deleted");
    ASSERT_TRUE(StoredSettings::save()) << "expected the save to succeed";
    reopen();
    EXPECT_FALSE(StoredSettings::hasKey("deleted")) << "expected a saved deletion to persist";
    EXPECT_EQ(StoredSettings::getInt("kept"), 1) << "expected other keys untouched by the deletion";

    StoredSettings::deleteAll();
    ASSERT_TRUE(StoredSettings::save()) << "expected the save to succeed";
    reopen();
    EXPECT_FALSE(StoredSettings::hasKey("kept") || StoredSettings::hasKey("cleared"))
        << "expected deleteAll to remove every key from the file";
}

// Each case makes the file unusable as a whole, either as JSON or in its outer shape. Opening it
// then logs an error, moves the file to a backup name and starts with no values, after which
// saving works as usual.
TEST_F(StoredSettingsTest, CorruptFileIsLoggedKeptAsideAndReadAsEmpty) {
    struct Case { const char* name; std::string bytes; };
    // 1e400 is well-formed JSON but above the largest double, about 1.8e308, and the byte 0xff
    // cannot occur in UTF-8. The deep nesting matters because a reader that recurses once per
    // level could run out of stack.
    const Case cases[] = {
        {"truncated JSON", R"({"version":1,"values":{"Gold.txt":{"string":"1)"},
        {"not JSON at all", "Gold=17\n"},
        {"empty file", ""},
        {"array at the top", R"([{"int":3}])"},
        {"no values object", R"({"version":1})"},
        {"values not an object", R"({"version":1,"values":[1,2]})"},
        {"invalid UTF-8 inside the text", "{\"version\":1,\"values\":{\"k\":{\"string\":\"\xff\"}}}"},
        {"a number beyond a double", R"({"version":1,"values":{"a":{"float":1e400}}})"},
        {"an entry nested 100000 deep",
         R"({"version":1,"values":{"a":)" + std::string(100000, '[') + std::string(100000, ']') + "}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Removes the file and backup of the previous case. Otherwise this case's file would
        // become backup 2, and the comparison with backup 1 would see the old bytes.
        fs::remove_all(file_.parent_path(), ec);
        writeFile(file_, c.bytes);

        Log::Capture log;
        openFile();
        EXPECT_TRUE(log.contains(LogLevel::Error, file_.string()))
            << "expected an error naming the file for " << c.name;
        EXPECT_FALSE(fs::exists(file_)) << "expected the broken file moved out of the way";
        ASSERT_TRUE(fs::exists(backup(1))) << "expected the backup " << backup(1);
        EXPECT_EQ(readFile(backup(1)), c.bytes) << "expected the backup to hold the original bytes";
        // The truncated case contains this very key, so a reader that kept what came before the
        // break would be caught here.
        EXPECT_FALSE(StoredSettings::hasKey("Gold.txt")) << "expected the settings read as empty";

        StoredSettings::setString("Gold.txt", "5");
        ASSERT_TRUE(StoredSettings::save()) << "expected saving after recovery to work";
        EXPECT_EQ(readFile(backup(1)), c.bytes) << "expected the save to leave the backup alone";
        reopen();
        EXPECT_EQ(StoredSettings::getString("Gold.txt"), "5") << "expected the new file to be readable";
    }
}

// Numbers 1 and 3 are taken, so the broken file must land in the gap at 2. Counting on from the
// highest number would give 4 and leave backup 2 missing.
TEST_F(StoredSettingsTest, BackupTakesTheFirstFreeNumber) {
    writeFile(backup(1), "older backup");
    writeFile(backup(3), "other backup");
    writeFile(file_, "{broken");
    openFile();
    EXPECT_EQ(readFile(backup(1)), "older backup") << "expected an existing backup never overwritten";
    EXPECT_EQ(readFile(backup(2)), "{broken") << "expected the broken file as backup 2, the first free";
    EXPECT_EQ(readFile(backup(3)), "other backup") << "expected backup 3 untouched";
}

// One bad entry does not condemn the file. It is hidden from reads and named in a warning, but its
// JSON is held and written back on the next save, so data of a kind this reader does not know is
// not lost.
TEST_F(StoredSettingsTest, BadEntriesAreSkippedLoggedAndKeptInTheFile) {
    struct Bad { const char* key; const char* entry; };
    // 3000000000 is above the int32 maximum of 2147483647, "two kinds" carries two tags so neither
    // can be chosen, and the bare 7 has no tag at all.
    const Bad bad[] = {
        {"int as text", R"({"int":"3"})"},
        {"int too large", R"({"int":3000000000})"},
        {"int with fraction", R"({"int":1.5})"},
        {"float as word", R"({"float":"much"})"},
        {"string as number", R"({"string":5})"},
        {"two kinds", R"({"int":1,"float":2.0})"},
        {"bare value", R"(7)"},
        {"unknown kind", R"({"bool":true})"},
        {"bytes not hex", R"({"bytes":"zz"})"},
    };
    // The text is put together by hand because the setters cannot produce such entries. Each pass
    // of the loop adds one member, for example ,"bare value":7 and the two final braces close the
    // values object and the root.
    std::string text = R"({"version":1,"values":{"good":{"int":4},"Pick.txt":{"string":"1*1*1"})";
    for (const auto& b : bad) text += std::string(",\"") + b.key + "\":" + b.entry;
    text += "}}";
    writeFile(file_, text);

    Log::Capture log;
    openFile();
    EXPECT_EQ(StoredSettings::getInt("good"), 4) << "expected good entries read beside bad ones";
    EXPECT_EQ(StoredSettings::getString("Pick.txt"), "1*1*1") << "expected good entries read beside bad ones";
    EXPECT_FALSE(fs::exists(backup(1))) << "expected no backup for single bad entries";
    for (const auto& b : bad) {
        EXPECT_FALSE(StoredSettings::hasKey(b.key)) << "expected bad entry '" << b.key << "' skipped";
        // The quotes are part of the search text, so ordinary words in a message do not match a
        // key by accident.
        EXPECT_TRUE(log.contains(LogLevel::Warning, std::string("\"") + b.key + "\""))
            << "expected a warning naming bad entry '" << b.key << "'";
    }
    EXPECT_TRUE(log.contains(LogLevel::Warning, file_.string())) << "expected the warnings to name the file";

    // Setting a key drops the unreadable entry held for it, so the save must not bring the old
    // JSON back.
    StoredSettings::setInt("two kinds", 9);
    ASSERT_TRUE(StoredSettings::save()) << "expected the save to succeed";
    auto values = nlohmann::json::parse(readFile(file_))["values"];
    for (const auto& b : bad) {
        if (std::string(b.key) == "two kinds") continue;
        EXPECT_EQ(values[b.key], nlohmann::json::parse(b.entry))
            << "expected unreadable entry '" << b.key << "' written back unchanged";
    }
    EXPECT_EQ(values["two kinds"], nlohmann::json({{"int", 9}})) << "expected a set value to replace a bad one";
}

// A save writes a temporary file and then renames it over the settings file. The switch stops it
// between those steps, so the old file stays in use while the complete new contents lie beside it.
TEST_F(StoredSettingsTest, CrashBeforeRenameLeavesThePreviousFileIntact) {
    openFile();
    StoredSettings::setString("Gold.txt", "10");
    ASSERT_TRUE(StoredSettings::save()) << "expected the first save to succeed";
    // Raw bytes are kept, so even a rewrite with equal values but other formatting would show.
    const std::string before = readFile(file_);

    StoredSettings::setString("Gold.txt", "20");
    StoredSettings::setInt("extra", 1);
    StoredSettings::simulateCrashBeforeRename(true);
    EXPECT_FALSE(StoredSettings::save()) << "expected an interrupted save to report failure";
    EXPECT_EQ(readFile(file_), before) << "expected the previous file byte for byte";

    const std::vector<fs::path> left = temporaries();
    ASSERT_EQ(left.size(), 1u) << "expected the temporary file of the interrupted save";
    const fs::path tmp = left.front();
    EXPECT_EQ(nlohmann::json::parse(readFile(tmp))["values"]["Gold.txt"]["string"], "20")
        << "expected the temporary file to hold the complete new contents";

    reopen();
    EXPECT_EQ(StoredSettings::getString("Gold.txt"), "10") << "expected the previous value after the crash";
    EXPECT_FALSE(StoredSettings::hasKey("extra")) << "expected nothing of the interrupted save";

    StoredSettings::simulateCrashBeforeRename(false);
    StoredSettings::setString("Gold.txt", "30");
    ASSERT_TRUE(StoredSettings::save()) << "expected a save after the crash to succeed over the leftover";
    // This covers the leftover of the interrupted save as well as the file of this save.
    EXPECT_TRUE(temporaries().empty()) << "expected no temporary file after a completed save";
    reopen();
    EXPECT_EQ(StoredSettings::getString("Gold.txt"), "30") << "expected the new value";
}

TEST_F(StoredSettingsTest, StringsWithOddBytesRoundTripExactly) {
    // Mixes valid text with control characters and byte sequences that are not UTF-8, which a JSON
    // string cannot hold as they are. The nul case passes its length, 3 + 1 + 6 = 10, because
    // construction from a plain literal would stop at the nul. The accented literal is split after
    // \xa5, or the hex escape would swallow the following c.
    const std::string odd[] = {
        std::string(),
        std::string("nul\0inside", 10),
        "quote \" backslash \\ slash /",
        "tab\tnewline\ncarriage\rbell\x07",
        "1*1*1*0*0*0*0*0*0*0*0*0",
        "M\xe1\xbb\xa5" "c ti\xc3\xaau \xf0\x9f\x92\xa3",  // accented letters and a four-byte character
        "\xff\xfe not UTF-8",
        "lone continuation \x80",
        "overlong \xc0\xaf",
        "surrogate \xed\xa0\x80",
        "cut short \xe1\xbb",
        std::string(20000, 'x') + "\x01",
    };
    openFile();
    // Keys as std::string("s").append(...): GCC 12 at -O3 takes "s" + std::string for an overlapping copy.
    auto key = [](std::size_t i) { return std::string("s").append(std::to_string(i)); };
    for (std::size_t i = 0; i < std::size(odd); ++i) StoredSettings::setString(key(i), odd[i]);
    StoredSettings::setString("", "empty key");
    StoredSettings::setString("key with spaces * and \xc3\xa9", "spaced");
    ASSERT_TRUE(StoredSettings::save()) << "expected strings of any bytes to be saved";

    reopen();
    for (std::size_t i = 0; i < std::size(odd); ++i) {
        // The fallback matches no entry, so a lost key cannot pass for a stored value.
        EXPECT_EQ(StoredSettings::getString(key(i), "absent"), odd[i])
            << "expected string " << i << " back byte for byte";
    }
    EXPECT_EQ(StoredSettings::getString(""), "empty key") << "expected the empty key to work";
    EXPECT_EQ(StoredSettings::getString("key with spaces * and \xc3\xa9"), "spaced") << "expected an odd key to work";
}

// A plain file stands where the directory should be, so creating it fails for any user; removing
// write permission would not stop a process running as root.
TEST_F(StoredSettingsTest, SaveFailureIsReportedAndNotFatal) {
    writeFile(dir_ / "blocker", "a file where a directory should be");
    StoredSettings::open((dir_ / "blocker" / "settings.json").string());
    StoredSettings::setInt("k", 1);
    // Started after the open, so the count of exactly one error covers the save alone.
    Log::Capture log;
    EXPECT_FALSE(StoredSettings::save()) << "expected save to fail when the directory cannot be made";
    EXPECT_EQ(log.count(LogLevel::Error), 1) << "expected one error line for the failed save";
    EXPECT_EQ(StoredSettings::getInt("k"), 1) << "expected the values kept in memory after a failed save";
}

TEST_F(StoredSettingsTest, DefaultPathFollowsTheUserDataDirectory) {
    // Both guards exist before the first change, so the variables are restored even when an ASSERT
    // ends the test early.
    EnvGuard xdg("XDG_DATA_HOME");
    EnvGuard home("HOME");

    ::setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    EXPECT_EQ(StoredSettings::defaultPath(), (dir_ / "vantor" / "settings.json").string())
        << "expected XDG_DATA_HOME/vantor/settings.json";
    // Without an argument, open uses the default path, which ties the path checked above to the
    // file really written.
    StoredSettings::open();
    StoredSettings::setInt("k", 2);
    ASSERT_TRUE(StoredSettings::save()) << "expected a save to the default path to succeed";
    EXPECT_TRUE(fs::exists(dir_ / "vantor" / "settings.json")) << "expected the file under XDG_DATA_HOME";

    ::setenv("HOME", (dir_ / "home").c_str(), 1);
    for (const char* ignored : {"", "relative/dir"}) {
        ::setenv("XDG_DATA_HOME", ignored, 1);
        // A relative directory does not count as a setting, so the path falls back to .local/share
        // under HOME and does not depend on the working directory.
        EXPECT_EQ(StoredSettings::defaultPath(), (dir_ / "home" / ".local" / "share" / "vantor" / "settings.json").string())
            << "expected the home fallback when XDG_DATA_HOME is '" << ignored << "'";
    }
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(StoredSettings::defaultPath(), (dir_ / "home" / ".local" / "share" / "vantor" / "settings.json").string())
        << "expected the home fallback without XDG_DATA_HOME";
}

}  // namespace

// No backup number can work here, so a search that took each failure for a name already in use
// would try numbers without end. The open has to give up, log the failure and go on with no
// values.
TEST_F(StoredSettingsTest, BackupOfAFileWithTheLongestNameFailsAtOnceAndReadsEmpty) {
    // "<name>.corrupt-1" is longer than a file name may be, so no backup name can exist.
    file_ = dir_ / std::string(250, 'n');
    // The 250-character name itself still fits the usual limit of 255 bytes; the 10 characters of
    // ".corrupt-1" bring it to 260.
    writeFile(file_, "{broken");
    Log::Capture log;
    openFile();
    EXPECT_TRUE(log.contains(LogLevel::Error, "could not keep it")) << "expected the failed backup logged";
    EXPECT_FALSE(StoredSettings::hasKey("Gold.txt")) << "expected the settings read as empty";
}

// Two child processes save to one path while the parent keeps reading it. Because a rename swaps
// in a finished file, each read should find one writer's whole version. Which value comes last
// depends on timing, so it is not checked.
TEST_F(StoredSettingsTest, TwoProcessesSavingTheSameFileNeverLeaveItUnreadable) {
    openFile();
    StoredSettings::setString("Gold.txt", "0");
    ASSERT_TRUE(StoredSettings::save()) << "expected the first save to succeed";
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        // fork copies the static settings state, so each child changes its own values and the
        // processes share only the file. The child must leave through _exit: returning would run
        // the rest of the test and TearDown, which deletes the directory the others still use.
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0) << "expected fork to work";
        if (writers[w] == 0) {
            StoredSettings::open(file_.string());
            bool ok = true;
            for (int i = 0; i < 150; ++i) {
                StoredSettings::setString("Gold.txt", std::to_string(w * 1000 + i));
                // save stands on the left of &&, so it still runs after an earlier save has
                // failed.
                ok = StoredSettings::save() && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
    }
    int badReads = 0, reads = 0;
    // The count drops inside the body as children are collected, so reading goes on until both
    // writers have ended.
    for (int alive = 2; alive > 0;) {
        const std::string text = readFile(file_);
        ++reads;
        // With the last argument false, a parse error gives a discarded value instead of an
        // exception, so a torn read is counted and the loop still collects the children.
        const auto j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.contains("values")) ++badReads;
        int status = 0;
        // Taken by reference so that 0 can mark a collected child; a second waitpid on it would
        // fail. WNOHANG returns at once while the child is running, which keeps the reads going.
        for (pid_t& p : writers)
            if (p > 0 && ::waitpid(p, &status, WNOHANG) == p) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "expected every save of a writer to succeed";
                p = 0;
                --alive;
            }
    }
    EXPECT_EQ(badReads, 0) << "expected every one of " << reads << " reads to see a whole file";
    // Checked only after both writers have ended, since a temporary file is normal while a save is
    // under way.
    EXPECT_TRUE(temporaries().empty()) << "expected no temporary file left behind";
}
