#pragma once
// The main program shared by the game and the demo program: command line, set-up of every engine
// layer, the frame loop and shut-down. `frame()` runs one frame, so a platform callback can drive
// the loop instead of run().
#include <functional>
#include <string>

#include "engine/app/CommandLine.h"

namespace engine {

struct AppConfig {
    std::string program;                  ///< name shown in --help and the window title
    std::string title;                    ///< window title
    std::string defaultScene;             ///< scene loaded when --scene is not given
    std::function<void()> registerTypes;  ///< registers the program's component types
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

private:
    AppConfig config_;
    AppOptions options_;
    long long framesRun_ = 0;
    unsigned long long lastTicks_ = 0;
    bool quit_ = false;
    bool started_ = false;
};

/// Convenience for main(): start, run, return the exit code.
int runApp(AppConfig config, int argc, char** argv);

}  // namespace engine
