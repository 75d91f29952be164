/*
 * Keeps typed settings in memory and moves them to and from one JSON file. The first call that
 * needs them opens the default path unless open() has already chosen a file; after that, getters
 * and setters work on memory and save() writes everything out. Loading sorts entries into decoded
 * values and ones it cannot decode, and saving writes both back. A save goes through a temporary
 * file, a rename and a directory sync. The state is one static object without a mutex, so callers
 * must not use it from two threads at once.
 */
#include "engine/data/StoredSettings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <csignal>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <algorithm>
#include <vector>
#include <variant>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/JsonNesting.h"
#include "engine/data/JsonText.h"

// File layout:
//   {"version": 1, "values": {"<key>": {"int": 3} | {"float": 0.5} | {"string": "text"}
//                                      | {"bytes": "<hex>"}}}
// "bytes" carries strings that are not valid UTF-8 (JSON text cannot hold them). Non-finite floats
// are written as the strings "nan", "inf" and "-inf".

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Value = std::variant<std::int32_t, float, std::string>;

constexpr int FileVersion = 1;

// A key sits in values or in unreadable, not in both: load() picks one and setValue() removes it
// from the other. std::less<> lets both maps be searched with a string_view.
struct SettingsState {
    bool opened = false;
    std::string path;
    std::map<std::string, Value, std::less<>> values;
    // Entries of the file that this build cannot read; written back unchanged so a save keeps them.
    std::map<std::string, Json, std::less<>> unreadable;
    bool crashBeforeRename = false;
};

// Gives access without loading anything. open() relies on this: going through opened() would make
// it call itself.
SettingsState& state() {
    static SettingsState s;
    return s;
}

// The way in for calls that need the stored values; with no file chosen yet it opens the default
// path first.
SettingsState& opened() {
    SettingsState& s = state();
    if (!s.opened) StoredSettings::open();
    return s;
}

std::string inQuotes(std::string_view text) {
    std::string out = "\"";
    out += text;
    out += '"';
    return out;
}

std::string errnoText() { return std::strerror(errno); }

std::string toHex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // unsigned char matters: where char is signed, 0xC3 would be negative and c >> 4 would index
    // before the digits.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 0x0f];
    }
    return out;
}

// Reverse of toHex(), taking capitals too: "c3" gives 12 * 16 + 3 = 195. On false, out may hold
// the bytes decoded so far, so use it only on true.
bool fromHex(const std::string& hex, std::string& out) {
    if (hex.size() % 2 != 0) return false;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = nibble(hex[i]);
        int lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

// Gives an object with one member named after the kind, the form decode() expects, so int 3 and
// float 3 come back as different kinds.
Json encode(const Value& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return Json{{"int", *i}};
    if (const auto* f = std::get_if<float>(&value)) {
        // JSON has no number for these; the library would write null, which decodeFloat() refuses.
        if (std::isnan(*f)) return Json{{"float", "nan"}};
        if (std::isinf(*f)) return Json{{"float", *f > 0 ? "inf" : "-inf"}};
        // Widening to double is exact, so narrowing on load gives the same float: 0.1f goes out as
        // 0.10000000149011612.
        return Json{{"float", static_cast<double>(*f)}};
    }
    const std::string& s = std::get<std::string>(value);
    if (jsonWritable(s)) return Json{{"string", s}};
    return Json{{"bytes", toHex(s)}};
}

bool decodeFloat(const Json& j, float& out) {
    if (j.is_number()) {
        double d = j.get<double>();
        // Converting a finite double beyond float's range is undefined in C++, so 1e39 is refused,
        // the largest float being about 3.4e38.
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) return false;
        out = static_cast<float>(d);
        return true;
    }
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    if (s == "nan") out = std::numeric_limits<float>::quiet_NaN();
    else if (s == "inf") out = std::numeric_limits<float>::infinity();
    else if (s == "-inf") out = -std::numeric_limits<float>::infinity();
    else return false;
    return true;
}

// One entry of "values"; false when it is not exactly one member of a known kind and a valid value.
bool decode(const Json& entry, Value& out) {
    if (!entry.is_object() || entry.size() != 1) return false;
    auto member = entry.begin();
    const std::string& kind = member.key();
    const Json& j = member.value();
    if (kind == "int") {
        // The parser stores whole numbers without a minus sign as unsigned. They are checked
        // first, because reading 18446744073709551615 as int64_t would give -1 and pass the range
        // test below. 2147483647 is accepted, 2147483648 is not.
        if (j.is_number_unsigned()) {
            auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
            out = static_cast<std::int32_t>(u);
            return true;
        }
        if (!j.is_number_integer()) return false;
        auto i = j.get<std::int64_t>();
        if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max()) {
            return false;
        }
        out = static_cast<std::int32_t>(i);
        return true;
    }
    if (kind == "float") {
        float f = 0.0f;
        if (!decodeFloat(j, f)) return false;
        out = f;
        return true;
    }
    if (kind == "string") {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
        return true;
    }
    if (kind == "bytes") {
        std::string bytes;
        if (!j.is_string() || !fromHex(j.get_ref<const std::string&>(), bytes)) return false;
        out = std::move(bytes);
        return true;
    }
    return false;
}

bool readWhole(const std::string& path, std::string& out, std::string& why) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        why = errnoText();
        return false;
    }
    out.clear();
    char buffer[8192];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    // fread() gives 0 at the end of the file and on an error alike; ferror() tells them apart. The
    // reason is saved before fclose() can change errno.
    bool failed = std::ferror(f) != 0;
    if (failed) why = errnoText();
    std::fclose(f);
    return !failed;
}

// The smallest n >= 1 for which "<path>.corrupt-n" is not taken, from one listing of the folder
// (a name that cannot be inspected counts as taken, so an unreadable folder gives 0: none).
int freeBackupNumber(const std::string& path) {
    const fs::path p(path);
    const fs::path dir = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    const std::string prefix = p.filename().string() + ".corrupt-";
    std::vector<bool> taken(1, true);
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return 0;
    for (const fs::directory_entry& e : it) {
        const std::string name = e.path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        // Six digits at most keep the vector to a million slots and stoul() within range.
        if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto n = static_cast<std::size_t>(std::stoul(digits));
        if (n >= taken.size()) taken.resize(n + 1, false);
        taken[n] = true;
    }
    // The first gap wins: with backups 1 and 3 the result is 2. With 1 and 2 there is no gap, and
    // the size of taken, 3, is the next number.
    for (std::size_t n = 1; n < taken.size(); ++n)
        if (!taken[n]) return static_cast<int>(n);
    return static_cast<int>(taken.size());
}

// Moves a file that cannot be read out of the way, so that a later save cannot replace the only copy.
void keepAside(const std::string& path, const std::string& problem) {
    // rename() would silently replace an existing backup file, so an unused name is needed. When
    // none can be found, the file stays where it is.
    const int n = freeBackupNumber(path);
    if (n <= 0) {
        Log::error("stored settings: " + path + ": " + problem + "; cannot list its folder for a backup name, reading as empty");
        return;
    }
    const std::string backup = path + ".corrupt-" + std::to_string(n);
    if (std::rename(path.c_str(), backup.c_str()) != 0) {
        Log::error("stored settings: " + path + ": " + problem + "; could not keep it as " + backup + " (" +
                   errnoText() + "), reading as empty");
        return;
    }
    Log::error("stored settings: " + path + ": " + problem + "; kept as " + backup + ", reading as empty");
}


// Expects both maps empty, as open() leaves them. A problem with the file as a whole sends it to
// keepAside() and leaves them empty, while a bad entry only puts itself in unreadable.
void load(SettingsState& s) {
    std::error_code ec;
    fs::file_status st = fs::status(s.path, ec);
    if (st.type() == fs::file_type::not_found) return;

    std::string text;
    std::string why;
    if (st.type() == fs::file_type::directory) {
        keepAside(s.path, "is a directory");
        return;
    }
    if (!readWhole(s.path, text, why)) {
        keepAside(s.path, "cannot be read (" + why + ")");
        return;
    }

    // Done on the raw text, before parse() builds a tree, because dump(), used below and in
    // save(), recurses once per level and so uses stack. A result of 256 passes, 257 does not.
    if (jsonNestingDepth(text, StoredSettings::MaxNesting) > StoredSettings::MaxNesting) {
        keepAside(s.path, "is nested deeper than " + std::to_string(StoredSettings::MaxNesting) + " levels");
        return;
    }
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& e) {
        // Parse errors, and numbers beyond a double (out of range), alike.
        keepAside(s.path, std::string("is not valid JSON (") + e.what() + ")");
        return;
    }
    if (!root.is_object()) {
        keepAside(s.path, "top level is not an object");
        return;
    }
    auto values = root.find("values");
    if (values == root.end() || !values->is_object()) {
        keepAside(s.path, "has no \"values\" object");
        return;
    }
    auto version = root.find("version");
    if (version != root.end() && !(version->is_number_integer() && version->get<std::int64_t>() == FileVersion)) {
        Log::warning("stored settings: " + s.path + ": unknown version " + version->dump() +
                     ", reading the entries it understands");
    }

    for (const auto& [key, entry] : values->items()) {
        Value v;
        if (decode(entry, v)) {
            s.values.emplace(key, std::move(v));
            continue;
        }
        std::string shown = entry.dump();
        if (shown.size() > 80) shown = shown.substr(0, 77) + "...";
        Log::warning("stored settings: " + s.path + ": entry " + inQuotes(key) + " holds no readable value (" +
                     shown + "); skipped, kept in the file");
        s.unreadable.emplace(key, entry);
    }
}

// Common end of the setters. The old kind is replaced along with the value, so after setInt() on a
// float key getFloat() gives its fallback.
void setValue(std::string_view key, Value value) {
    SettingsState& s = opened();
    // Refused here because dump() throws on invalid UTF-8 in a key, and save() would then write
    // nothing at all.
    if (!jsonWritable(key)) {
        Log::warning("stored settings: key is not valid UTF-8, value not stored");
        return;
    }
    // An old entry left here would overwrite the new value in save(), which copies unreadable
    // after values.
    if (auto u = s.unreadable.find(key); u != s.unreadable.end()) s.unreadable.erase(u);
    if (auto it = s.values.find(key); it != s.values.end()) {
        it->second = std::move(value);
    } else {
        s.values.emplace(std::string(key), std::move(value));
    }
}

// Gives nullptr for a missing key and for a value of another kind; kinds are not converted. The
// pointer leads into the map and is good only until the entry changes or goes, so the getters copy
// at once.
template <class T>
const T* findValue(std::string_view key) {
    SettingsState& s = opened();
    auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : std::get_if<T>(&it->second);
}

// Makes the rename itself last through a power loss, since the new name is recorded in the
// directory, not in the file. Failure only warns: the new file is already in place, and save()
// still returns true.
void syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0 || ::fsync(fd) != 0) {
        Log::warning("stored settings: cannot sync directory " + dir + " (" + errnoText() + ")");
    }
    if (fd >= 0) ::close(fd);
}

// Writes and syncs the temporary file; on failure logs, removes it and returns false.
bool writeTemporary(const std::string& tmp, const std::string& text) {
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        Log::error("stored settings: cannot create " + tmp + " (" + errnoText() + ")");
        return false;
    }
    // The order matters: fflush() hands the stdio buffer to the system and fsync() then waits for
    // storage. Renaming before that could put the final name on data not yet stored.
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 &&
              ::fsync(::fileno(f)) == 0;
    std::string why = ok ? std::string() : errnoText();
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        why = errnoText();
    }
    if (!ok) {
        Log::error("stored settings: cannot write " + tmp + " (" + why + ")");
        std::remove(tmp.c_str());
    }
    return ok;
}

// Temporary files left by saves of processes that no longer run (a crash between write and
// rename); those of running processes are theirs to finish.
void removeStaleTemporaries(const std::string& path) {
    const fs::path p(path);
    const fs::path dir = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    const std::string prefix = p.filename().string() + ".tmp-";
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return;
    for (const fs::directory_entry& e : it) {
        const std::string name = e.path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        // For settings.json.tmp-1234-2, rest is "1234-2", dash is 4 and pid is 1234. Names of
        // another shape are left alone.
        const std::size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos || rest.substr(0, dash).find_first_not_of("0123456789") != std::string::npos)
            continue;
        const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
        if (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) != 0) {
            // Signal 0 only tests whether the process exists. ESRCH means it is gone, while EPERM
            // means it runs under another user, so its file stays. The own id is tested first
            // because kill() was not called for it and errno says nothing.
            if (pid != ::getpid() && errno != ESRCH) continue;
            std::error_code rm;
            fs::remove(e.path(), rm);
        }
    }
}

}  // namespace

void StoredSettings::open(const std::string& path) {
    SettingsState& s = state();
    s.opened = true;
    s.path = path.empty() ? defaultPath() : path;
    s.values.clear();
    s.unreadable.clear();
    load(s);
    // Saves killed before their rename leave temporaries that no later save of theirs will clear.
    removeStaleTemporaries(s.path);
}

const std::string& StoredSettings::path() { return opened().path; }

std::string StoredSettings::defaultPath() {
    // Relative values of XDG_DATA_HOME are invalid by its own rules and are ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return (fs::path(xdg) / "vantor" / "settings.json").string();
    }
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
        return (fs::path(home) / ".local" / "share" / "vantor" / "settings.json").string();
    }
    if (char* pref = SDL_GetPrefPath("vantor", "vantor")) {
        // SDL's path ends with a separator, so the name is appended directly. The string must be
        // released with SDL_free().
        std::string result = std::string(pref) + "settings.json";
        SDL_free(pref);
        return result;
    }
    Log::warning("stored settings: no user data directory, using settings.json in the working directory");
    return "settings.json";
}

bool StoredSettings::hasKey(std::string_view key) {
    SettingsState& s = opened();
    return s.values.find(key) != s.values.end();
}

// Clears the key from both maps, or an undecoded entry would return to the file at the next
// save().
void StoredSettings::deleteKey(std::string_view key) {
    SettingsState& s = opened();
    if (auto it = s.values.find(key); it != s.values.end()) s.values.erase(it);
    if (auto it = s.unreadable.find(key); it != s.unreadable.end()) s.unreadable.erase(it);
}

void StoredSettings::deleteAll() {
    SettingsState& s = opened();
    s.values.clear();
    s.unreadable.clear();
}

std::int32_t StoredSettings::getInt(std::string_view key, std::int32_t fallback) {
    const auto* v = findValue<std::int32_t>(key);
    return v ? *v : fallback;
}

float StoredSettings::getFloat(std::string_view key, float fallback) {
    const auto* v = findValue<float>(key);
    return v ? *v : fallback;
}

std::string StoredSettings::getString(std::string_view key, std::string_view fallback) {
    const auto* v = findValue<std::string>(key);
    return v ? *v : std::string(fallback);
}

void StoredSettings::setInt(std::string_view key, std::int32_t value) { setValue(key, value); }

void StoredSettings::setFloat(std::string_view key, float value) { setValue(key, value); }

void StoredSettings::setString(std::string_view key, std::string_view value) {
    setValue(key, std::string(value));
}

// Replaces the whole file with this process's maps; nothing is merged from disk, so of two running
// instances the last to save wins. Each return of false comes before a successful rename, so the
// target has not been replaced.
bool StoredSettings::save() {
    SettingsState& s = opened();

    Json values = Json::object();
    for (const auto& [key, value] : s.values) values[key] = encode(value);
    for (const auto& [key, entry] : s.unreadable) values[key] = entry;
    std::string text;
    try {
        text = Json{{"version", FileVersion}, {"values", std::move(values)}}.dump(2) + "\n";
    } catch (const Json::exception& e) {
        Log::error("stored settings: cannot encode " + s.path + " (" + e.what() + ")");
        return false;
    }

    fs::path target(s.path);
    fs::path dir = target.parent_path();
    if (!dir.empty()) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) {
            Log::error("stored settings: cannot create directory " + dir.string() + " (" + ec.message() + ")");
            return false;
        }
    }

    // A name of this process's own, so that two running instances never write the same temporary
    // file; the lock keeps their renames apart (advisory: a save goes on when locking fails).
    static unsigned long long saveCount = 0;
    // Placed beside the target because rename() works only within one file system.
    // removeStaleTemporaries() parses this name, so change both together.
    const std::string tmp = s.path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++saveCount);
    // O_CLOEXEC keeps programs started meanwhile from inheriting the descriptor, and the lock with
    // it. flock() waits until another holder lets go.
    const int lockFd = ::open((s.path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd >= 0 && ::flock(lockFd, LOCK_EX) != 0) Log::warning("stored settings: cannot lock " + s.path + ".lock");
    struct Unlock {
        int fd;
        ~Unlock() {
            if (fd >= 0) ::close(fd);  // closing releases the lock
        }
    } unlock{lockFd};
    if (!writeTemporary(tmp, text)) return false;
    // Leaves the temporary file behind and the target untouched. A later open() or completed
    // save() in this process clears it, as it carries the own process id.
    if (s.crashBeforeRename) {
        Log::info("stored settings: stopped before renaming " + tmp + " (simulated crash)");
        return false;
    }
    if (std::rename(tmp.c_str(), s.path.c_str()) != 0) {
        Log::error("stored settings: cannot replace " + s.path + " (" + errnoText() + ")");
        std::remove(tmp.c_str());
        return false;
    }
    syncDirectory(dir.empty() ? std::string(".") : dir.string());
    // Must come after the rename: it removes files with the own process id, which would include
    // tmp.
    removeStaleTemporaries(s.path);
    return true;
}

void StoredSettings::simulateCrashBeforeRename(bool on) { state().crashBeforeRename = on; }

}  // namespace engine
