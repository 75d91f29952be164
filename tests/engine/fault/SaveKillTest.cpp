// Stored settings survive a process killed at any moment of a save: after every kill the file
// holds either the value before that save or the value it was writing, and reads back whole.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/data/StoredSettings.h"

namespace fs = std::filesystem;
using engine::StoredSettings;

namespace {

// Saves "n" = 1, 2, 3, ... as fast as it can, with a payload that makes each write take a while.
[[noreturn]] void saveForever(const std::string& path, int start) {
    StoredSettings::open(path);
    for (int n = start;; ++n) {
        StoredSettings::setInt("n", n);
        StoredSettings::setString("payload", std::string(20000 + (n % 7) * 1000, static_cast<char>('a' + n % 26)));
        StoredSettings::save();
    }
}

}  // namespace

TEST(SaveKillTest, EveryKillLeavesTheOldOrTheNewFile) {
    std::string templ = (fs::temp_directory_path() / "vantor-kill-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr) << "expected a temporary directory";
    const std::string path = templ + "/settings.json";
    std::mt19937 random(12345);
    int last = 0;
    for (int round = 0; round < 60; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0) << "expected fork to work";
        if (child == 0) saveForever(path, last + 1);
        ::usleep(2000 + random() % 20000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        StoredSettings::open(path);
        ASSERT_FALSE(fs::exists(path + ".corrupt-1")) << "round " << round << ": expected the file never damaged";
        const int n = StoredSettings::getInt("n", -1);
        if (n == -1) {
            // Only possible while no save has completed yet.
            EXPECT_EQ(last, 0) << "round " << round << ": expected the file kept once it existed";
            continue;
        }
        EXPECT_GE(n, last) << "round " << round << ": expected no value older than the last one read";
        const std::string payload = StoredSettings::getString("payload");
        EXPECT_EQ(payload, std::string(20000 + (n % 7) * 1000, static_cast<char>('a' + n % 26)))
            << "round " << round << ": expected the payload written with n = " << n;
        last = n;
    }
    EXPECT_GT(last, 0) << "expected some saves to complete";
    int temporaries = 0;
    for (const auto& e : fs::directory_iterator(templ))
        if (e.path().filename().string().find(".tmp-") != std::string::npos) ++temporaries;
    EXPECT_LE(temporaries, 1) << "expected the temporary files of killed saves cleared by later saves";
    std::error_code ec;
    fs::remove_all(templ, ec);
}
