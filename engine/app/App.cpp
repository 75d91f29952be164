#include "engine/app/App.h"
#include "engine/app/FrameStats.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/AssetStore.h"
#include "engine/audio/Audio.h"
#include "engine/audio/MediaTypes.h"
#include "engine/data/StoredSettings.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Display.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Fonts.h"
#include "engine/input/Input.h"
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

// True when `path` can be written: the file is opened for appending (created when missing, and
// removed again), so a missing folder or a read-only place is found before the run.
bool canWriteFile(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    const bool existed = std::filesystem::exists(path, ec);
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) return false;
    std::fclose(f);
    if (!existed) std::filesystem::remove(path, ec);
    return true;
}

bool escapeQuitsByName(const std::string& scene) {
    const std::string smoke = "Smoke";
    return scene.rfind("Demo", 0) == 0 ||
           (scene.size() >= smoke.size() && scene.compare(scene.size() - smoke.size(), smoke.size(), smoke) == 0);
}

// One line per scene object outside the interface: name, active flag, world position and angle,
// rounded so that runs that agree compare equal as text. Interface objects are left out because
// their layout follows the window size.
bool writeSceneState(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "scene %s frame %lld\n", Scene::active().name().c_str(), static_cast<long long>(Time::frameCount()));
    for (const SceneObject* o : Scene::active().allObjects()) {
        if (!o || o->destroyPending() || o->getComponentUpwards<Canvas>()) continue;
        const Vec3 p = o->transform().position();
        const float angle = o->transform().eulerAngles().z;
        std::fprintf(f, "%s %d %.2f %.2f %.1f\n", o->name().c_str(), o->activeInHierarchy() ? 1 : 0, p.x, p.y, angle);
    }
    return std::fclose(f) == 0;
}

bool sceneExists(const std::string& name) { return !AssetStore::resolve("scenes/" + name + ".json").empty(); }

}  // namespace

App::App(AppConfig config) : config_(std::move(config)) {}

App::~App() { shutdown(); }

int App::start(int argc, char** argv) {
    const char* program = config_.program.c_str();
    std::vector<std::string> args(argv, argv + argc);
    ParseResult parsed = parseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", program, parsed.error.c_str());
        return 2;
    }
    options_ = parsed.options;
    if (options_.help) {
        std::fputs(usageText(config_.program, config_.defaultScene).c_str(), stdout);
        return 0;
    }
    if (options_.version) {
        std::printf("%s %s\n", program, VANTOR_VERSION);
        return 0;
    }
    // Everything that can be found wrong before the run is refused now (exit 2), so that a long
    // run never ends by failing over a value that was bad from the start.
    if (!options_.screenshot.empty()) {
        if (options_.headless) {
            std::fprintf(stderr, "%s: --screenshot needs a window: nothing is drawn with --headless\n", program);
            return 2;
        }
        if (options_.frames == 0) {
            std::fprintf(stderr, "%s: --screenshot needs at least one frame; --frames 0 draws none\n", program);
            return 2;
        }
        if (!canWriteFile(options_.screenshot)) {
            std::fprintf(stderr, "%s: cannot write the screenshot '%s' (missing folder or no permission)\n", program,
                         options_.screenshot.c_str());
            return 2;
        }
    }
    if (!options_.recordFile.empty() && !canWriteFile(options_.recordFile)) {
        std::fprintf(stderr, "%s: cannot write the recording '%s' (missing folder or no permission)\n", program,
                     options_.recordFile.c_str());
        return 2;
    }
    if (!options_.stateFile.empty() && !canWriteFile(options_.stateFile)) {
        std::fprintf(stderr, "%s: cannot write the state file '%s' (missing folder or no permission)\n", program,
                     options_.stateFile.c_str());
        return 2;
    }
    if (!options_.stats.empty() && !canWriteFile(options_.stats)) {
        std::fprintf(stderr, "%s: cannot write the stats file '%s' (missing folder or no permission)\n", program,
                     options_.stats.c_str());
        return 2;
    }
    if (!options_.logFile.empty() && !Log::setFile(options_.logFile)) {
        std::fprintf(stderr, "%s: cannot write the log file '%s'\n", program, options_.logFile.c_str());
        return 2;
    }
    if (!options_.assetsDir.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(options_.assetsDir, ec)) {
            std::fprintf(stderr, "%s: the --assets folder '%s' does not exist\n", program, options_.assetsDir.c_str());
            return 2;
        }
        std::vector<std::string> roots = AssetStore::roots();
        roots.insert(roots.begin(), options_.assetsDir);
        AssetStore::setRoots(roots);
    }
    if (AssetStore::roots().empty()) {
        std::string places;
        for (const std::string& p : AssetStore::searchedPlaces()) places += "\n  " + p;
        std::fprintf(stderr, "%s: no asset folder found; looked in:%s\n(or name one with --assets DIR)\n", program,
                     places.c_str());
        return 1;
    }
    if (!options_.inputScript.empty() && !ScriptedInput::load(options_.inputScript)) {
        std::fprintf(stderr, "%s: cannot read the input script '%s' (the log names the problem)\n", program,
                     options_.inputScript.c_str());
        return 2;
    }
    if ((options_.autoplay || options_.autopilot) && !config_.configure) {
        std::fprintf(stderr, "%s: %s is not available in this program\n", program,
                     options_.autoplay ? "--autoplay" : "--autopilot");
        return 2;
    }
    // A start scene given on the command line must exist; the program's own default is checked
    // when it loads (a missing default is a broken installation, not a bad argument).
    if (!options_.scene.empty() && !sceneExists(options_.scene)) {
        std::fprintf(stderr, "%s: there is no scene '%s' (no scenes/%s.json in the asset folders)\n", program,
                     options_.scene.c_str(), options_.scene.c_str());
        return 2;
    }
    fixedStep_ = usesFixedStep(options_);
    // Runs with a fixed frame time repeat exactly: a given or recorded seed, else 1. Only a run
    // that follows the clock gets a fresh seed.
    unsigned long long seed = 0;
    if (options_.seed)
        seed = *options_.seed;
    else if (ScriptedInput::seed())
        seed = *ScriptedInput::seed();
    else if (fixedStep_)
        seed = 1;
    else
        seed = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::seed(seed);

    DisplayOptions display;
    display.headless = options_.headless;
    display.width = options_.width;
    display.height = options_.height;
    display.fullscreen = options_.fullscreen && !options_.windowed;
    display.title = config_.title.empty() ? config_.program : config_.title;
    display.pauseInBackground = options_.inputScript.empty() && options_.frames < 0;
    if (!Display::create(display)) {
        std::fprintf(stderr, "%s: cannot open a window; try --headless\n", program);
        return 1;
    }
    // From here on shutdown() has something to release, whichever way start() ends.
    started_ = true;
    StoredSettings::open(options_.settingsFile);
    if (!options_.recordFile.empty()) InputRecorder::start(options_.recordFile, seed, options_.width, options_.height);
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
    if (config_.configure) {
        const int code = config_.configure(options_);
        if (code >= 0) return code;
    }

    const std::string sceneName = options_.scene.empty() ? config_.defaultScene : options_.scene;
    if (!Scene::active().loadNow(sceneName)) {
        std::fprintf(stderr, "%s: cannot load the scene '%s'\n", program, sceneName.c_str());
        return sceneExists(sceneName) ? 1 : 2;
    }
    Renderer::uploadSceneTextures();
    // After every frame-loop hook is set, so that its timing wraps them all; also without --stats,
    // so that F3 can show the graph.
    FrameStats::install(options_.stats);
    lastTicks_ = SDL_GetPerformanceCounter();
    return -1;
}

bool App::frame() {
    if (quit_ || Display::quitRequested()) return false;
    if (options_.frames >= 0 && framesRun_ >= options_.frames) {
        frameLimitHit_ = true;
        return false;
    }
    // A script ends the run after its last frame, unless a frame count or --keep-running decides.
    if (options_.frames < 0 && !options_.keepRunning && ScriptedInput::active() && ScriptedInput::finished() &&
        framesRun_ >= std::max(1LL, ScriptedInput::lastFrame())) {
        Log::info("input script ended after frame " + std::to_string(framesRun_));
        return false;
    }
    if (!options_.headless && Display::paused()) {
        // In the background: no ticks, no drawing; keep listening for the return.
        Display::pumpEvents();
        SDL_Delay(50);
        lastTicks_ = SDL_GetPerformanceCounter();
        return !Display::quitRequested();
    }
    float dt = 1.0f / 60.0f;
    const unsigned long long now = SDL_GetPerformanceCounter();
    if (auto recorded = ScriptedInput::frameDuration(framesRun_ + 1)) {
        dt = *recorded;
    } else if (!fixedStep_) {
        dt = static_cast<float>(static_cast<double>(now - lastTicks_) / static_cast<double>(SDL_GetPerformanceFrequency()));
        if (dt > 0.1f) dt = 0.1f;  // after a stall, do not leap
    }
    lastTicks_ = now;
    FrameLoop::runFrame(dt);
    ++framesRun_;
    if (quitKeyPressed()) {
        Log::info("quit by key in scene '" + Scene::active().name() + "'");
        quit_ = true;
    }
    if (config_.exitRequest) {
        if (std::optional<int> code = config_.exitRequest()) {
            exitCode_ = *code;
            quit_ = true;
        }
    }
    return !quit_;
}

bool App::quitKeyPressed() const {
    const bool ctrl = Input::key(SDLK_LCTRL) || Input::key(SDLK_RCTRL);
    if (ctrl && Input::keyDown(SDLK_q)) return true;
    // A script ignores the devices' input; Ctrl+Q still reaches the program through the window.
    if (!options_.headless) {
        const Uint8* keys = SDL_GetKeyboardState(nullptr);
        if (keys && keys[SDL_SCANCODE_Q] && (SDL_GetModState() & KMOD_CTRL)) return true;
    }
    if (!Input::keyDown(SDLK_ESCAPE)) return false;
    const std::string& scene = Scene::active().name();
    return config_.escapeQuits ? config_.escapeQuits(scene) : escapeQuitsByName(scene);
}

int App::run() {
    while (frame()) {
    }
    int code = 0;
    if (exitCode_)
        code = *exitCode_;
    else if (frameLimitHit_ && config_.frameLimitReached)
        code = config_.frameLimitReached();
    if (!options_.screenshot.empty() && !Display::captureTo(options_.screenshot)) {
        std::fprintf(stderr, "%s: could not write the screenshot '%s'%s\n", config_.program.c_str(),
                     options_.screenshot.c_str(), options_.headless ? " (nothing is drawn with --headless)" : "");
        code = 1;
    }
    if (!options_.stateFile.empty() && !writeSceneState(options_.stateFile)) {
        std::fprintf(stderr, "%s: could not write the state file '%s'\n", config_.program.c_str(),
                     options_.stateFile.c_str());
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
    // Last: every text that used a font went with the scene and the caches above.
    Fonts::shutdown();
}

int runApp(AppConfig config, int argc, char** argv) {
    App app(std::move(config));
    const int code = app.start(argc, argv);
    if (code >= 0) return code;
    return app.run();
}

}  // namespace engine
