#pragma once
// Helpers shared by the fuzz targets: a scratch folder of the process's own, quiet logging, and a
// check that stops the run with a message (a crash the fuzzer and the corpus runner both report).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/Log.h"

namespace fuzzsupport {

/// A fresh folder unique to this process, removed at exit: in memory (/dev/shm) where there is
/// one, since the code under test syncs its writes to disk and a disk would make each run slow.
inline const std::filesystem::path& scratchDir() {
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        auto d = base / ("vantor-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        std::atexit([] { std::error_code ec; std::filesystem::remove_all(scratchDir(), ec); });
        return d;
    }();
    return dir;
}

/// No log line reaches stderr unless VANTOR_FUZZ_VERBOSE is set: bad input logs on every run, and
/// the runs come thousands a second. (A level past Error is one no line has.)
inline void quietLog() {
    if (!std::getenv("VANTOR_FUZZ_VERBOSE"))
        engine::Log::setStderrLevel(static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1));
}

/// Stops the run when an expectation about the code under test fails.
inline void expect(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz expectation failed: %s\n", what);
    std::abort();
}

}  // namespace fuzzsupport
