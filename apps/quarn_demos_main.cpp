// The destructible-sprite toolkit shown on its own, one demo scene per capability.
#include "engine/app/App.h"
#include "toolkit/ToolkitTypes.h"

int main(int argc, char** argv) {
    engine::AppConfig config;
    config.program = "quarn-demos";
    config.title = "Quarn demos";
    config.defaultScene = "DemoClickToStamp";
    config.registerTypes = [] { registerToolkitTypes(); };
    return engine::runApp(config, argc, argv);
}
