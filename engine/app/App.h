#pragma once
// The main program shared by the game and the demo program: command line, set-up of every engine
// layer, the frame loop and shut-down. `frame()` runs one frame, so a platform callback can drive
// the loop instead of run().
#include <functional>
#include <optional>
#include <string>

#include "engine/app/CommandLine.h"

namespace engine {

struct AppConfig {
    std::string program;                  ///< name shown in --help and the window title
    std::string title;                    ///< window title
    std::string defaultScene;             ///< scene loaded when --scene is not given
    std::function<void()> registerTypes;  ///< registers the program's component types
    /// After the types are registered, before the start scene loads: acts on the options and may
    /// change them (the start scene, say). Returns -1 to go on, or an exit code to stop with.
    std::function<int(AppOptions&)> configure;
    /// Polled after every frame: a value stops the run with that exit code.
    std::function<std::optional<int>()> exitRequest;
    /// The frame limit (--frames) ended the run: returns the exit code (0 when unset).
    std::function<int()> frameLimitReached;
    /// True for scenes in which Esc quits the program (unset: scenes named "Demo..." or
    /// "...Smoke", whose components give Esc no other meaning). Ctrl+Q quits in every scene.
    std::function<bool(const std::string& scene)> escapeQuits;
};

class App {
public:
    explicit App(AppConfig config);
    ~App();

    /// Parses arguments and sets everything up. Returns an exit code to stop with, or -1 to run.
    int start(int argc, char** argv);
    /// Runs one frame; false when the program should stop.
    bool frame();
    /// Runs frames until done, then shuts down. Returns the exit code.
    int run();
    void shutdown();

    const AppOptions& options() const { return options_; }
    /// Frames run so far.
    long long framesRun() const { return framesRun_; }

private:
    /// Ctrl+Q, or Esc in a scene where the program lets Esc quit, was pressed this frame.
    bool quitKeyPressed() const;

    AppConfig config_;
    AppOptions options_;
    long long framesRun_ = 0;
    unsigned long long lastTicks_ = 0;
    bool quit_ = false;
    bool started_ = false;
    bool frameLimitHit_ = false;
    bool fixedStep_ = false;
    std::optional<int> exitCode_;
};

/// Convenience for main(): start, run, return the exit code.
int runApp(AppConfig config, int argc, char** argv);

}  // namespace engine
