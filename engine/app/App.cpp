#include "engine/app/App.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetStore.h"
#include "engine/audio/Audio.h"
#include "engine/audio/MediaTypes.h"
#include "engine/data/StoredSettings.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Display.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/ScriptedInput.h"

#ifndef VANTOR_VERSION
#define VANTOR_VERSION "0"
#endif

namespace engine {

namespace {

// Draws every collider's outline over the scene each frame: green for solid colliders, yellow
// for triggers.
void showColliderOutlines() {
    auto draw = FrameLoop::hooks().draw;
    FrameLoop::hooks().draw = [draw] {
        for (const ColliderOutline& o : Physics::colliderOutlines()) {
            const Color c = o.trigger ? Color(1.0f, 0.9f, 0.2f, 1.0f) : Color(0.2f, 1.0f, 0.3f, 1.0f);
            if (o.closed) {
                DebugDraw::polygon(o.points, 0.0f, c);
            } else {
                for (size_t i = 1; i < o.points.size(); ++i)
                    DebugDraw::line(Vec3(o.points[i - 1], 0.0f), Vec3(o.points[i], 0.0f), c);
            }
        }
        if (draw) draw();
    };
}

}  // namespace

App::App(AppConfig config) : config_(std::move(config)) {}

App::~App() { shutdown(); }

int App::start(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    ParseResult parsed = parseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", config_.program.c_str(), parsed.error.c_str());
        return 2;
    }
    options_ = parsed.options;
    if (options_.help) {
        std::fputs(usageText(config_.program, config_.defaultScene).c_str(), stdout);
        return 0;
    }
    if (options_.version) {
        std::printf("%s %s\n", config_.program.c_str(), VANTOR_VERSION);
        return 0;
    }
    if (!options_.logFile.empty() && !Log::setFile(options_.logFile)) {
        std::fprintf(stderr, "%s: cannot write the log file '%s'\n", config_.program.c_str(), options_.logFile.c_str());
        return 2;
    }
    if (!options_.assetsDir.empty()) {
        std::vector<std::string> roots = AssetStore::roots();
        roots.insert(roots.begin(), options_.assetsDir);
        AssetStore::setRoots(roots);
    }
    if (!options_.inputScript.empty() && !ScriptedInput::load(options_.inputScript)) {
        std::fprintf(stderr, "%s: cannot read the input script '%s'\n", config_.program.c_str(),
                     options_.inputScript.c_str());
        return 2;
    }
    // Headless runs and replays repeat exactly: a fixed or recorded seed unless one is given.
    unsigned long long seed = 0;
    if (options_.seed)
        seed = *options_.seed;
    else if (ScriptedInput::seed())
        seed = *ScriptedInput::seed();
    else if (options_.headless)
        seed = 1;
    else
        seed = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::seed(seed);
    if (!options_.recordFile.empty()) InputRecorder::start(options_.recordFile, seed, options_.width, options_.height);
    StoredSettings::open(options_.settingsFile);

    DisplayOptions display;
    display.headless = options_.headless;
    display.width = options_.width;
    display.height = options_.height;
    display.fullscreen = options_.fullscreen && !options_.windowed;
    display.title = config_.title.empty() ? config_.program : config_.title;
    if (!Display::create(display)) {
        std::fprintf(stderr, "%s: cannot open a window; try --headless\n", config_.program.c_str());
        return 1;
    }
    DebugDraw::setEnabled(options_.debugColliders);
    // Phones may end a program in the background without warning: keep progress on disk.
    Display::setFocusHandler([](bool focused) {
        if (!focused) StoredSettings::save();
    });
    Audio::open(!options_.headless);
    registerPhysicsTypes();
    registerRenderTypes();
    registerMediaTypes();
    Physics::install();
    // The window's events reach the input layer before each frame's input step.
    installMediaFrameHook([] { Display::pumpEvents(); });
    if (options_.debugColliders) showColliderOutlines();
    if (config_.registerTypes) config_.registerTypes();

    const std::string sceneName = options_.scene.empty() ? config_.defaultScene : options_.scene;
    if (!Scene::active().loadNow(sceneName)) {
        std::fprintf(stderr, "%s: cannot load the scene '%s'\n", config_.program.c_str(), sceneName.c_str());
        return 1;
    }
    lastTicks_ = SDL_GetPerformanceCounter();
    started_ = true;
    return -1;
}

bool App::frame() {
    if (quit_ || Display::quitRequested()) return false;
    if (options_.frames >= 0 && framesRun_ >= options_.frames) return false;
    if (!options_.headless && Display::paused()) {
        // In the background: no ticks, no drawing; keep listening for the return.
        Display::pumpEvents();
        SDL_Delay(50);
        lastTicks_ = SDL_GetPerformanceCounter();
        return !Display::quitRequested();
    }
    float dt = 1.0f / 60.0f;
    if (auto recorded = ScriptedInput::frameDuration(framesRun_ + 1)) {
        dt = *recorded;
    } else if (!options_.headless) {
        const unsigned long long now = SDL_GetPerformanceCounter();
        dt = static_cast<float>(static_cast<double>(now - lastTicks_) / static_cast<double>(SDL_GetPerformanceFrequency()));
        lastTicks_ = now;
        if (dt > 0.1f) dt = 0.1f;  // after a stall, do not leap
    }
    FrameLoop::runFrame(dt);
    ++framesRun_;
    return !quit_;
}

int App::run() {
    while (frame()) {
    }
    int code = 0;
    if (!options_.screenshot.empty() && !Display::captureTo(options_.screenshot)) {
        std::fprintf(stderr, "%s: could not write the screenshot '%s'%s\n", config_.program.c_str(),
                     options_.screenshot.c_str(), options_.headless ? " (nothing is drawn with --headless)" : "");
        code = 1;
    }
    shutdown();
    return code;
}

void App::shutdown() {
    if (!started_) return;
    started_ = false;
    if (InputRecorder::recording()) InputRecorder::stop();
    StoredSettings::save();
    Scene::resetAll();
    AssetStore::clearCache();
    Audio::close();
    Display::destroy();
}

int runApp(AppConfig config, int argc, char** argv) {
    App app(std::move(config));
    const int code = app.start(argc, argv);
    if (code >= 0) return code;
    return app.run();
}

}  // namespace engine
