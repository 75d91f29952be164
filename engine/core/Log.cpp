/*
 * Sends each log line to stderr, an optional file and every live capture. All of them hang off one
 * shared state, which write() reads and the setters and Capture objects change. Only stderr
 * filters by level; the counts, the file and the captures take every line.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

namespace engine {
namespace {

struct LogState {
    std::vector<Log::Capture*> captures;
    std::unique_ptr<std::ofstream> file;
    LogLevel stderrLevel = LogLevel::Info;
    long long counts[3] = {0, 0, 0};
};

LogState& state() {
    // Built on first use, so logging works even from the constructors of other static objects.
    static LogState s;
    return s;
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

void Log::write(LogLevel level, std::string_view line) {
    LogState& s = state();
    // The level is the array index, so counts needs one slot per LogLevel value, in order from 0.
    ++s.counts[static_cast<int>(level)];
    if (level >= s.stderrLevel) {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", prefix(level), static_cast<int>(line.size()), line.data());
    }
    if (s.file) {
        *s.file << '[' << prefix(level) << "] " << line << '\n';
        // Flushing each line keeps it in the file if the process dies soon after.
        s.file->flush();
    }
    for (Capture* c : s.captures) c->lines_.push_back({level, std::string(line)});
}

bool Log::setFile(const std::string& path) {
    LogState& s = state();
    // The old file is closed first, so a failed open leaves no log file in use.
    s.file.reset();
    if (path.empty()) return true;
    auto f = std::make_unique<std::ofstream>(path, std::ios::app);
    if (!*f) return false;
    s.file = std::move(f);
    return true;
}

void Log::setStderrLevel(LogLevel level) { state().stderrLevel = level; }

long long Log::count(LogLevel level) { return state().counts[static_cast<int>(level)]; }

Log::Capture::Capture() { state().captures.push_back(this); }

Log::Capture::~Capture() {
    auto& c = state().captures;
    // Removal is by address, so captures may end in any order.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool Log::Capture::contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.text.find(text) != std::string::npos; });
}

bool Log::Capture::contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) {
        return l.level == level && l.text.find(text) != std::string::npos;
    });
}

int Log::Capture::count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level; }));
}

}  // namespace engine
