// The game: menus, matches, progression.
#include "engine/app/App.h"
#include "toolkit/ToolkitTypes.h"
#include "game/GameTypes.h"

int main(int argc, char** argv) {
    engine::AppConfig config;
    config.program = "vantor";
    config.title = "Vantor";
    config.defaultScene = "EngineSmoke";
    config.registerTypes = [] {
        registerToolkitTypes();
        registerGameTypes();
    };
    return engine::runApp(config, argc, argv);
}
