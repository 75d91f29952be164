// needs: none
// How many times faster than real time a headless match advances: ten characters (five a team)
// standing on a 2048 x 1024 destructible terrain at 50 pixels per unit, the green turn under way,
// fixed 1/60 s frames with the physics ticks, the characters' ray-cast movement and the match
// controller's frame tick.
//   InCode         the terrain made in code (a toolkit destructible sprite with polygon sprite
//                  colliders), the real character templates, controller, manager and interface
//   GamePlayScene  scenes/GamePlayScene.json with a team size of 5 (skipped while the scene is
//                  missing)
// Counter "game_s_per_real_s": game seconds advanced per real second (target at least 50 on one
// core). Quote the ratio: the machines are shared and noisy.
#include <chrono>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/BenchMaps.h"
#include "engine/audio/Audio.h"
#include "engine/audio/MediaTypes.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/AssetStore.h"
#include "engine/data/StoredSettings.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/GameTypes.h"
#include "game/camera/CameraController.h"
#include "game/match/GameManager.h"
#include "game/match/Setting.h"
#include "game/match/VantorGameController.h"
#include "game/ui/VantorUIManager.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/colliders/Quarn_PolygonSpriteCollider.h"
#include "toolkit/core/Quarn_DestructibleSprite.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 2048;
constexpr int kHeight = 1024;
constexpr float kPixelsPerUnit = 50.0f;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerIteration = 60;

void Setup() {
    static const bool done = [] {
        engine::Log::setStderrLevel(engine::LogLevel::Error);
        engine::registerPhysicsTypes();
        engine::registerRenderTypes();
        engine::registerMediaTypes();
        registerToolkitTypes();
        registerGameTypes();
        engine::Physics::install();
        engine::installMediaFrameHook();
        engine::Audio::open(false);
        const auto settings = std::filesystem::temp_directory_path() / "vantor-bench-match-settings.json";
        engine::StoredSettings::open(settings.string());
        return true;
    }();
    (void)done;
}

void Reset() {
    engine::Scene::resetAll();
    engine::Physics::reset();
    engine::FrameLoop::reset();
    engine::Input::reset();
    engine::Time::setTimeScale(1.0f);
    engine::AssetStore::collect();
    Setting::Reset();
    engine::Random::seed(1);
}

void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::FrameLoop::runFrame(kFrame);
}

void Tap() {
    engine::InputEvent e;
    e.type = engine::InputEventType::PointerDown;
    e.position = {640, 360};
    engine::Input::apply(e);
    Frames(1);
    e.type = engine::InputEventType::PointerUp;
    engine::Input::apply(e);
    Frames(1);
}

engine::Ref<engine::Template> Load(const char* path) { return engine::AssetStore::load<engine::Template>(path); }

// The battlefield of a match scene, made in code: camera, terrain with its field, the match's
// managers. Set-up spawns the teams at the first frame.
void BuildInCodeMatch() {
    engine::Scene& s = engine::Scene::active();
    engine::SceneObject* cam = s.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<engine::Camera>()->orthographicSize = 6.0f;
    cam->addComponent<CameraController>();

    engine::SceneObject* maps = s.createObject("Maps");
    maps->setTag("Maps");
    engine::SceneObject* map = s.createObject("Map", maps);
    map->setTag("Map");
    map->setLayer(8);
    auto* renderer = map->addComponent<engine::SpriteRenderer>();
    renderer->sprite = engine::Sprite::create(engine::Texture::create(kWidth, kHeight),
                                              engine::RectF{0, 0, float(kWidth), float(kHeight)}, {0.5f, 0.5f},
                                              kPixelsPerUnit);
    auto* sprite = map->addComponent<Quarn_DestructibleSprite>();
    sprite->ReplaceAlphaWith(benchmaps::MakeTerrain(kWidth, kHeight).data, kWidth, kHeight);
    map->addComponent<Quarn_PolygonSpriteCollider>()->CellSize = 64;
    // The ground peaks about 6.1 units above the centre: the field's top edge at 11.
    engine::SceneObject* front = s.createObject("Map_Front", maps);
    front->setTag("Map_Front");
    auto* box = front->addComponent<engine::BoxCollider>();
    box->setSize({kWidth / kPixelsPerUnit, 22.0f});
    box->setEnabled(false);

    auto* manager = s.createObject("GameManager")->addComponent<GameManager>();
    manager->collisionMask = engine::LayerMask(256);
    s.createObject("UIManager")->addComponent<VantorUIManager>();
    auto* game = s.createObject("GameController")->addComponent<VantorGameController>();
    game->listPlayer = {Load("templates/characters/Green.json"), Load("templates/characters/Blue.json")};
    game->listTurnImage = {Load("templates/characters/TurnMarkerRight.json"),
                           Load("templates/characters/TurnMarkerLeft.json")};
    game->numberPlayer = 5;
    game->typeGame = 1;
    game->indexMap = 0;  // no map template: the terrain above stays
}

// Runs the match: characters land and the green turn starts untimed, then whole game seconds.
void Advance(benchmark::State& state) {
    Frames(180);
    Tap();
    const auto characters = engine::Scene::active().findObjectsWithTag("Player").size() +
                            engine::Scene::active().findObjectsWithTag("Enemy").size();
    double real = 0.0;
    long long frames = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Frames(kFramesPerIteration);
        real += std::chrono::duration<double>(Clock::now() - t0).count();
        frames += kFramesPerIteration;
    }
    state.counters["game_s_per_real_s"] = real > 0.0 ? frames * double(kFrame) / real : 0.0;
    state.counters["characters"] = double(characters);
    state.counters["colliders"] = double(engine::Scene::active().findComponents<engine::Collider>().size());
}

void MatchSim_InCode(benchmark::State& state) {
    Setup();
    Reset();
    BuildInCodeMatch();
    Advance(state);
    Reset();
}
BENCHMARK(MatchSim_InCode)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void MatchSim_GamePlayScene(benchmark::State& state) {
    Setup();
    Reset();
    if (engine::AssetStore::resolve("scenes/GamePlayScene.json").empty()) {
        state.SkipWithError("scenes/GamePlayScene.json is not there yet");
        for (auto _ : state) {
        }
        return;
    }
    Setting::NumberPlayer = 5;
    Setting::TypeGame = 1;
    Setting::IndexMap = 0;
    if (!engine::Scene::active().loadNow("GamePlayScene")) {
        state.SkipWithError("scenes/GamePlayScene.json did not load");
        for (auto _ : state) {
        }
        return;
    }
    Advance(state);
    Reset();
}
BENCHMARK(MatchSim_GamePlayScene)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
