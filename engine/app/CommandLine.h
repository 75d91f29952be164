#pragma once
// Command-line options shared by the game and the demo program.
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AppOptions {
    bool help = false;
    bool version = false;
    bool headless = false;          ///< no window, no GL; fixed frame time 1/60 s
    long long frames = -1;          ///< stop after this many frames (-1: run until closed)
    std::optional<unsigned long long> seed;
    std::string scene;              ///< start scene ("" = the program's default)
    std::string settingsFile;       ///< stored settings file ("" = the user's data directory)
    std::string logFile;
    std::string screenshot;         ///< write the last frame to this PNG
    std::string inputScript;        ///< scripted input (JSON) to replay
    std::string recordFile;         ///< write what the player did to this file
    std::string assetsDir;          ///< extra asset folder searched first
    std::string stateFile;          ///< at the end, write the scene objects' places to this file
    std::string stats;              ///< --stats FILE: each frame's times and counts as CSV
    bool fullscreen = false;
    bool windowed = false;
    int width = 1280;
    int height = 720;
    bool debugColliders = false;
    /// Frames last exactly 1/60 s instead of the clock's time. Unset: on with --input, --seed or
    /// --headless (so those runs repeat), off otherwise. --fixed-step / --no-fixed-step set it.
    std::optional<bool> fixedStep;
    bool keepRunning = false;       ///< with --input: go on after the script's last frame
    bool autoplay = false;          ///< computer-vs-computer matches, one after another
    int level = 0;                  ///< computer opponent level 1-3 for --autoplay (0: the scene's)
    int players = 0;                ///< characters per team 1-5 for --autoplay (0: the default)
    int matches = 0;                ///< stop after this many --autoplay/--autopilot matches (0: play on)
    bool autopilot = false;         ///< the computer plays both teams of the matches the menus start
};

struct ParseResult {
    AppOptions options;
    std::string error;  ///< non-empty when the arguments are bad
};

/// Parses argv (argv[0] is the program). Unknown flags and bad values give an error message.
ParseResult parseCommandLine(const std::vector<std::string>& args);
/// Whether frames get a fixed length: --fixed-step or --no-fixed-step when given, otherwise on
/// for runs that should repeat (--headless, --input or --seed).
bool usesFixedStep(const AppOptions& options);
/// The --help text for a program.
std::string usageText(const std::string& program, const std::string& defaultScene);

}  // namespace engine
