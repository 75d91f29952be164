#pragma once
// Fixture for the character components: a running scene built in code (terrain blocks on layer 8,
// characters on layer 9 with a trigger box, Controller2D and Player), the frame loop driving input
// and physics, a match controller whose flags the tests set, a sound-effect player with the
// generated clips, and every static the characters read reset around each test.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MediaTypes.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/AssetStore.h"
#include "engine/data/StoredSettings.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/ui/UiEvents.h"
#include "game/GameTypes.h"
#include "game/audio/SoundKeys.h"
#include "game/audio/VantorSoundController.h"
#include "game/characters/Controller2D.h"
#include "game/characters/Player.h"
#include "game/match/Setting.h"
#include "game/match/VantorGameController.h"
#include "game/ui/VantorUIManager.h"

class CharacterFixture : public ::testing::Test {
protected:
    static constexpr int kTerrainLayer = 8;
    static constexpr int kCharacterLayer = 9;
    static constexpr std::int32_t kTerrainMask = 1 << kTerrainLayer;
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        engine::registerPhysicsTypes();
        engine::registerRenderTypes();
        engine::registerMediaTypes();
        registerGameTypes();
        engine::Physics::install();
        engine::installMediaFrameHook();
        std::string templ = (std::filesystem::temp_directory_path() / "vantor-characters-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr) << "expected a temporary directory";
        dir_ = templ;
        engine::StoredSettings::open((dir_ / "settings.json").string());
        reset();
    }

    void TearDown() override {
        reset();
        engine::StoredSettings::open((dir_ / "none" / "settings.json").string());
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    static void reset() {
        engine::Scene::resetAll();
        engine::Physics::reset();
        engine::FrameLoop::reset();
        engine::Input::reset();
        engine::ScriptedInput::reset();
        engine::UiEvents::reset();
        engine::Audio::reset();
        engine::Time::setTimeScale(1.0f);
        Setting::Reset();
        VantorSoundController::Instance.reset();
        VantorUIManager::AutoplayBothTeams = false;
        engine::AssetStore::collect();
    }

    engine::Scene& scene() { return engine::Scene::active(); }
    static void frame(float seconds = kFrame) { engine::FrameLoop::runFrame(seconds); }
    static void frames(int n, float seconds = kFrame) {
        for (int i = 0; i < n; ++i) frame(seconds);
    }

    /// A static terrain block on the terrain layer spanning [x0, x1] x [y0, y1].
    engine::SceneObject* block(float x0, float x1, float y0, float y1, const char* name = "Ground") {
        engine::SceneObject* o = scene().createObject(name);
        o->setLayer(kTerrainLayer);
        o->setTag("Map");
        o->transform().setPosition({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0.0f});
        o->addComponent<engine::BoxCollider>()->setSize({x1 - x0, y1 - y0});
        return o;
    }

    /// A character whose box (width x height, centred on its position) has its bottom at `bottom`.
    /// No frame has run: OnStart comes with the next frame.
    Player* character(float x, float bottom, engine::Vec2 size = {0.6f, 1.0f}, const char* tag = "Player",
                      const char* name = "Hero") {
        engine::SceneObject* o = scene().createObject(name);
        o->setLayer(kCharacterLayer);
        o->setTag(tag);
        o->transform().setPosition({x, bottom + size.y * 0.5f, 0.0f});
        auto* box = o->addComponent<engine::BoxCollider>();
        box->setSize(size);
        box->setTrigger(true);
        o->addComponent<Controller2D>()->collisionMask = kTerrainMask;
        auto* p = o->addComponent<Player>();
        scene().createObject("Health", o);
        return p;
    }

    /// The playing field: an object tagged "Map_Front" with a disabled box of `size` at `centre`,
    /// scaled by `scale` (the box counts as size x scale).
    engine::SceneObject* field(engine::Vec2 centre, engine::Vec2 size, engine::Vec2 scale = {1.0f, 1.0f}) {
        engine::SceneObject* o = scene().createObject("Map_Front");
        o->setTag("Map_Front");
        o->transform().setPosition({centre.x, centre.y, 0.0f});
        o->transform().setLocalScale({scale.x, scale.y, 1.0f});
        auto* box = o->addComponent<engine::BoxCollider>();
        box->setSize(size);
        box->setEnabled(false);
        return o;
    }

    /// A match controller with no managers beside it (it builds nothing), in a running green turn.
    VantorGameController* match() {
        engine::SceneObject* o = scene().createObject("GameController");
        auto* c = o->addComponent<VantorGameController>();
        c->gameState.IsGamePlay = true;
        c->gameState.IsPlayer = true;
        c->gameState.IsPlayerStart = true;
        c->gameState.IsChangding = false;
        c->typeGame = 0;
        c->stopTime = false;
        return c;
    }

    /// The sound-effect player with the generated clip of every effect key.
    VantorSoundController* sounds() {
        engine::SceneObject* o = scene().createObject("SoundController");
        auto* source = o->addComponent<engine::AudioSource>();
        auto* player = o->addComponent<VantorSoundController>();
        player->SoundSource = source;
        for (std::string_view key : SoundKeys::Effects)
            player->ListClip.push_back(
                {std::string(key), engine::AssetStore::load<engine::AudioClip>(SoundKeys::AssetPath(key))});
        return player;
    }

    /// Starts of the clip of `key` since the last reset.
    static int plays(std::string_view key) {
        int n = 0;
        for (const auto& r : engine::Audio::recentPlays()) n += r.clip == SoundKeys::AssetPath(key) ? 1 : 0;
        return n;
    }

    static void key(const char* name, bool down) {
        engine::InputEvent e;
        e.type = down ? engine::InputEventType::KeyDown : engine::InputEventType::KeyUp;
        e.key = engine::Input::keyFromName(name);
        engine::Input::apply(e);
    }

    /// World bottom edge of a character's box.
    static float bottomOf(const Player& p) {
        const auto* box = p.object().getComponent<engine::BoxCollider>();
        return p.transform().position().y - box->size().y * 0.5f;
    }

    std::filesystem::path dir_;
};
