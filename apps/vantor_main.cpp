// The game: menus, matches, progression.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/app/App.h"
#include "engine/core/Random.h"
#include "engine/data/StoredSettings.h"
#include "game/GameTypes.h"
#include "game/ai/AutoplayDirector.h"
#include "toolkit/ToolkitTypes.h"

namespace {
// The private settings file of an autoplay run without --settings; removed when the run ends.
std::string privateSettings;
}  // namespace

int main(int argc, char** argv) {
    engine::AppConfig config;
    config.program = "vantor";
    config.title = "Vantor";
    config.defaultScene = "HomeScene";
    config.registerTypes = [] {
        registerToolkitTypes();
        registerGameTypes();
    };
    config.configure = [](engine::AppOptions& options) {
        if (!options.autoplay && !options.autopilot) return -1;
        AutoplayOptions autoplay;
        autoplay.fromMenus = options.autopilot;
        autoplay.level = options.level;
        if (options.players > 0) autoplay.players = options.players;
        autoplay.matches = options.matches;
        // Headless runs repeat: seed 1 unless one is given; a window gets a fresh seed each run.
        autoplay.seed = options.seed ? *options.seed : options.headless ? 1 : engine::Random::next();
        // Computer-vs-computer wins must not credit the player's gold: without --settings the run
        // keeps its progress in a file of its own.
        if (options.settingsFile.empty()) {
            options.settingsFile =
                (std::filesystem::temp_directory_path() / ("vantor-autoplay-" + std::to_string(::getpid()) + ".json"))
                    .string();
            engine::StoredSettings::open(options.settingsFile);
            privateSettings = options.settingsFile;
        }
        AutoplayDirector::Begin(autoplay);
        if (!autoplay.fromMenus) options.scene = AutoplayDirector::MatchScene;
        return -1;
    };
    config.exitRequest = [] { return AutoplayDirector::ExitCode(); };
    config.frameLimitReached = [] { return AutoplayDirector::FrameLimitReached(); };
    const int code = engine::runApp(config, argc, argv);
    if (!privateSettings.empty()) {
        std::error_code ec;
        std::filesystem::remove(privateSettings, ec);
        std::filesystem::remove(privateSettings + ".lock", ec);
    }
    return code;
}
