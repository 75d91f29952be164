#pragma once
// Diagnostic log: info, warning and error lines written to stderr (and to a log file when one is
// set). Never shown to players. Tests capture lines with Log::Capture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    /// Writes one line at the given level.
    static void write(LogLevel level, std::string_view line);
    static void info(std::string_view line) { write(LogLevel::Info, line); }
    static void warning(std::string_view line) { write(LogLevel::Warning, line); }
    static void error(std::string_view line) { write(LogLevel::Error, line); }

    /// Also appends every line to this file (empty path: none). Returns false when it cannot open it.
    static bool setFile(const std::string& path);
    /// Lowest level written to stderr (captures see every level). Default Info.
    static void setStderrLevel(LogLevel level);
    /// Lines written at this level since the process started (watchdogs compare two readings).
    static long long count(LogLevel level);

    struct Line {
        LogLevel level;
        std::string text;
    };

    /// Records every line written while it lives (nested captures each see every line).
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        const std::vector<Line>& lines() const { return lines_; }
        /// True when a line at the given level (or any level) contains the text.
        bool contains(std::string_view text) const;
        bool contains(LogLevel level, std::string_view text) const;
        int count(LogLevel level) const;
        void clear() { lines_.clear(); }

    private:
        friend class Log;
        std::vector<Line> lines_;
    };
};

}  // namespace engine
