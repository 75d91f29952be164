// Fuzz target: any bytes as the stored settings file. Opening never crashes; an unreadable file is
// set aside and reads as empty; whatever was read, and values set beside it, survive a save and a
// second open unchanged.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/data/StoredSettings.h"
#include "fuzz/FuzzSupport.h"

using engine::StoredSettings;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::quietLog();
    const auto dir = fuzzsupport::scratchDir() / "settings";
    const std::string path = (dir / "settings.json").string();
    // A run leaves the saved file, its lock and at most one file set aside: those are removed by
    // name; the whole folder is made afresh now and then, in case a run left anything else.
    static unsigned runs = 0;
    std::error_code ec;
    if (runs++ % 1000 == 0) {
        std::filesystem::remove_all(dir, ec);
        std::filesystem::create_directories(dir);
    } else {
        std::filesystem::remove(path + ".corrupt-1", ec);
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    StoredSettings::open(path);
    // Values set now must read back after the save, beside whatever the file held.
    StoredSettings::setInt("fuzz.int", 42);
    StoredSettings::setString("fuzz.text", "x\"y\\z");
    // Keys a fuzzer finds quickly; the values they hold must survive the round trip.
    const char* keys[] = {"a", "b", "Gold", "", "fuzz.int", "fuzz.text"};
    const auto snapshot = [&] {
        std::string out;
        for (const char* k : keys) {
            out += std::to_string(StoredSettings::hasKey(k)) + ":" + std::to_string(StoredSettings::getInt(k, -7)) + ":" +
                   std::to_string(StoredSettings::getFloat(k, -7.5f)) + ":" + StoredSettings::getString(k, "none") + ";";
        }
        return out;
    };
    const std::string before = snapshot();
    fuzzsupport::expect(StoredSettings::save(), "a save into a writable folder succeeds");
    StoredSettings::open(path);
    fuzzsupport::expect(snapshot() == before, "values read from a file, and values set, read the same after a save and a second open");
    fuzzsupport::expect(StoredSettings::getInt("fuzz.int", 0) == 42, "an int set and saved reads back");
    fuzzsupport::expect(StoredSettings::getString("fuzz.text") == "x\"y\\z", "a string set and saved reads back");
    StoredSettings::deleteAll();
    return 0;
}
