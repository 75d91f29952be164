#pragma once
// Fixture for the match controller and the battlefield manager: an empty running scene with the
// engine's and the game's types registered, fresh settings, the input hook installed, and a private
// asset folder (searched before the regular ones) holding tiny templates: two characters (inert:
// their Player is disabled, so only the match logic moves them), two turn markers, a weapon and
// maps built from static boxes on the terrain layer. Frames are fixed 0.125 s steps, so a
// countdown step takes exactly 8 frames.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/PrivateAssets.h"
#include <unistd.h>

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
#include "engine/ui/UiEvents.h"
#include "game/GameTypes.h"
#include "game/characters/Player.h"
#include "game/match/GameManager.h"
#include "game/match/Setting.h"
#include "game/match/VantorGameController.h"
#include "game/ui/NumberTextScale.h"
#include "game/ui/VantorUIManager.h"

class MatchFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.125f;
    static constexpr int kTerrainLayer = 8;

    /// An axis-aligned box of terrain: centre and full size, world units.
    struct Box {
        float x, y, w, h;
    };

    void SetUp() override {
        engine::registerPhysicsTypes();
        engine::registerRenderTypes();
        engine::registerMediaTypes();
        registerGameTypes();
        ASSERT_TRUE(assets_.open("vantor-match", {"templates/test"})) << "expected a temporary directory";
        dir_ = assets_.dir();
        reset();
        engine::installMediaFrameHook();
        engine::Random::seed(7);
        writeCharacter("Green", "Player");
        writeCharacter("Blue", "Enemy");
        writeAsset("templates/test/MarkerRight.json",
                   R"({"object": {"name": "MarkerRight", "tag": "MyTurn"}})");
        writeAsset("templates/test/MarkerLeft.json", R"({"object": {"name": "MarkerLeft", "tag": "MyTurn"}})");
        writeAsset("templates/test/Weapon.json", R"({"object": {"name": "Weapon", "tag": "Gun"}})");
    }

    void TearDown() override {
        reset();
        engine::FrameLoop::hooks().input = nullptr;
        assets_.close();
    }

    static void reset() {
        engine::Scene::resetAll();
        engine::FrameLoop::reset();
        engine::Physics::reset();
        engine::Input::reset();
        engine::UiEvents::reset();
        engine::Time::reset();
        engine::Time::setTimeScale(1.0f);
        engine::AssetStore::collect();
        engine::AssetStore::clearCache();
        Setting::Reset();
        VantorUIManager::AutoplayBothTeams = false;
    }

    engine::Scene& scene() { return engine::Scene::active(); }

    void writeAsset(const std::string& path, const std::string& text) { std::ofstream(dir_ / path) << text; }

    static engine::Ref<engine::Template> load(const std::string& path) {
        return engine::AssetStore::load<engine::Template>(path);
    }

    /// A character template: tag, an inert Player (disabled) and a "Health" child with a label.
    void writeCharacter(const std::string& name, const std::string& tag) {
        writeAsset("templates/test/" + name + ".json",
                   R"({"object": {"name": ")" + name + R"(", "tag": ")" + tag + R"(", "layer": 9,
                       "components": [{"type": "Player", "enabled": false}],
                       "children": [{"name": "Health", "components": [{"type": "NumberText", "_NumStart": 100}]}]}})");
    }

    /// A map template named name: root tagged "Maps", terrain boxes on layer 8 under "Map", and a
    /// "Map_Front" whose disabled box spans [left, right] x [bottom, top].
    void writeMap(const std::string& name, const std::vector<Box>& ground, float left, float right, float bottom,
                  float top) {
        std::ostringstream terrain;
        for (size_t i = 0; i < ground.size(); ++i) {
            const Box& b = ground[i];
            terrain << (i ? "," : "") << R"({"name": "Ground", "layer": 8, "position": [)" << b.x << ", " << b.y
                    << R"(, 0], "components": [{"type": "BoxCollider", "Size": [)" << b.w << ", " << b.h << "]}]}";
        }
        std::ostringstream doc;
        doc << R"({"object": {"name": ")" << name << R"(", "tag": "Maps", "children": [)"
            << R"({"name": "Map", "tag": "Map", "layer": 8, "children": [)" << terrain.str() << "]},"
            << R"({"name": "Map_Front", "tag": "Map_Front", "position": [)" << 0.5f * (left + right) << ", "
            << 0.5f * (bottom + top) << R"(, 0], "scale": [2, 1, 1], "components": [{"type": "BoxCollider", "enabled": false, "Size": [)"
            << 0.5f * (right - left) << ", " << (top - bottom) << "]}]}]}}";
        writeAsset("templates/test/" + name + ".json", doc.str());
    }

    /// A static terrain box made directly in the scene.
    engine::SceneObject* addGround(const Box& b, int layer = kTerrainLayer) {
        engine::SceneObject* o = scene().createObject("Ground");
        o->setLayer(layer);
        o->transform().setPosition({b.x, b.y, 0.0f});
        o->addComponent<engine::BoxCollider>()->setSize({b.w, b.h});
        return o;
    }

    /// A character of a team made directly in the scene (no set-up needed).
    Player* addCharacter(const std::string& tag, const std::string& name, engine::Vec3 at = {0, 0, 0}) {
        engine::SceneObject* o = scene().createObject(name);
        o->setTag(tag);
        o->transform().setPosition(at);
        auto* p = o->addComponent<Player>();
        p->setEnabled(false);
        return p;
    }

    engine::SceneObject* addTagged(const std::string& tag, const std::string& name) {
        engine::SceneObject* o = scene().createObject(name);
        o->setTag(tag);
        return o;
    }

    /// The match scene: main camera, battlefield manager (mask 256), interface manager and the
    /// controller with the test templates. Set-up runs at the first frame.
    VantorGameController* makeMatch(int numberPlayer, int typeGame = 1, const std::string& map = "Flat") {
        engine::SceneObject* cam = scene().createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({5, 5, -3});
        cam->addComponent<engine::Camera>()->orthographicSize = 6.0f;
        manager_ = scene().createObject("GameManager")->addComponent<GameManager>();
        manager_->collisionMask = engine::LayerMask(256);
        manager_->listGun = {load("templates/test/Weapon.json")};
        scene().createObject("UIManager")->addComponent<VantorUIManager>();
        engine::SceneObject* o = scene().createObject("GameController");
        o->addComponent<NumberTextScale>();
        auto* c = o->addComponent<VantorGameController>();
        c->listPlayer = {load("templates/test/Green.json"), load("templates/test/Blue.json")};
        c->listMap = {load("templates/test/" + map + ".json")};
        c->listTurnImage = {load("templates/test/MarkerRight.json"), load("templates/test/MarkerLeft.json")};
        c->numberPlayer = numberPlayer;
        c->typeGame = typeGame;
        c->indexMap = 0;
        return c;
    }

    /// A wide flat map: ground top at y 0 over x in [-18, 18], field [-20, 20] x [-4, 4].
    void writeFlatMap() { writeMap("Flat", {{0, -1, 36, 2}}, -20, 20, -4, 4); }

    static void frame() { engine::FrameLoop::runFrame(kFrame); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    /// Runs frames covering this many seconds of (unscaled) time.
    static void run(float seconds) { frames(static_cast<int>(seconds / kFrame + 0.5f)); }

    /// One press and release of the primary pointer, a frame each.
    static void tap() {
        engine::InputEvent e;
        e.type = engine::InputEventType::PointerDown;
        e.position = {640, 360};
        engine::Input::apply(e);
        frame();
        e.type = engine::InputEventType::PointerUp;
        engine::Input::apply(e);
        frame();
    }

    std::vector<engine::SceneObject*> tagged(const std::string& tag) { return scene().findObjectsWithTag(tag); }

    std::filesystem::path dir_;
    PrivateAssets assets_;
    GameManager* manager_ = nullptr;
};
