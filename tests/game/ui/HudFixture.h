/*
 * Lets a test drive the match interface frame by frame. SetUp clears the shared engine state and
 * writes small asset files; a test then calls makeHud() to build the scene, changes flags or feeds
 * input, and runs frames of fixed length before it checks the result. makeHud() has to come before
 * setRecords(), indicatorPicture() and shown(), which read pointers it fills. Much of the state
 * sits in statics of the engine and the game, so reset() runs both before and after a test.
 */
#pragma once
// Fixture for the in-match interface: a running scene with the engine's and the game's types, the
// input hook, fresh settings with sound on, the effect player with every key's clip (plays are read
// from the audio log), a private asset folder (searched first) with twelve slot templates and the
// scenes that the panels load, and a match scene: main camera with its controller over a field,
// the battlefield manager, the interface manager with its panels, buttons and pictures, and a match
// controller whose component is disabled so that only the flags set by a test drive the turn.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/PrivateAssets.h"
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
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiImage.h"
#include "game/GameTypes.h"
#include "game/audio/SoundKeys.h"
#include "game/audio/VantorSoundController.h"
#include "game/camera/CameraController.h"
#include "game/camera/ZoomInput.h"
#include "game/characters/Player.h"
#include "game/match/GameManager.h"
#include "game/match/SavedProgress.h"
#include "game/match/Setting.h"
#include "game/match/VantorGameController.h"
#include "game/ui/GameOverController.h"
#include "game/ui/PauseController.h"
#include "game/ui/VantorUIManager.h"

class HudFixture : public ::testing::Test {
protected:
    // Seconds per simulated frame. run() divides by it and rounds to the nearest count, so
    // run(0.5f) is 25 frames.
    static constexpr float kFrame = 0.02f;
    // Shared by the template files, the manager's weapon list and the buttons, so index i means
    // the same slot in each of them.
    static constexpr int kSlots = 12;

    void SetUp() override {
        engine::registerPhysicsTypes();
        engine::registerRenderTypes();
        engine::registerMediaTypes();
        registerGameTypes();
        // The two folders are created here because writeAsset() opens files but makes no
        // directories. The assertion leaves SetUp early, before dir_ is used.
        ASSERT_TRUE(assets_.open("vantor-hud", {"templates/hudtest", "scenes"})) << "expected a temporary directory";
        dir_ = assets_.dir();
        // The number is spliced between two raw strings; for i = 3 the file holds {"object":
        // {"name": "Weapon3", "tag": "Gun"}}.
        for (int i = 0; i < kSlots; ++i)
            writeAsset("templates/hudtest/Slot" + std::to_string(i) + ".json",
                       R"({"object": {"name": "Weapon)" + std::to_string(i) + R"(", "tag": "Gun"}})");
        // Each scene holds one object named after it, such as HomeSceneMarker, so a test can tell
        // which scene was loaded by looking for its marker.
        for (const char* name : {"HomeScene", "GamePlayScene"})
            writeAsset(std::string("scenes/") + name + ".json",
                       std::string(R"({"objects": [{"name": ")") + name + R"(Marker"}]})");
        reset();
        // Set after reset(), which also calls Setting::Reset(), so that the test starts with this
        // value in place.
        engine::StoredSettings::setInt("pref_sound", 1);
        engine::installMediaFrameHook();
    }

    void TearDown() override {
        // The scene and the asset cache are emptied while the private folder still exists; the
        // folder is closed last.
        reset();
        engine::FrameLoop::hooks().input = nullptr;
        assets_.close();
    }

    // Static, and limited to state that outlives a fixture object. Whatever a test changes in a
    // global place has to be restored here, or it leaks into the next test of the same process.
    static void reset() {
        engine::Scene::resetAll();
        engine::FrameLoop::reset();
        engine::Physics::reset();
        engine::Input::reset();
        engine::UiEvents::reset();
        engine::Time::reset();
        engine::Time::setTimeScale(1.0f);
        engine::Audio::reset();
        engine::AssetStore::collect();
        engine::AssetStore::clearCache();
        // The static instance would otherwise still refer to a sound controller from the previous
        // test's scene.
        VantorSoundController::Instance.reset();
        VantorUIManager::AutoplayBothTeams = false;
        Setting::Reset();
        ZoomInput::clear();
    }

    engine::Scene& scene() { return engine::Scene::active(); }

    // The path is relative to the private folder. The temporary stream is closed at the end of the
    // statement, so the text is on disk before the next line can load it.
    void writeAsset(const std::string& path, const std::string& text) { std::ofstream(dir_ / path) << text; }

    /// Builds the match scene described at the top; returns the interface manager.
    VantorUIManager* makeHud(int typeGame = 0) {
        engine::SceneObject* sound = scene().createObject("SoundController");
        auto* source = sound->addComponent<engine::AudioSource>();
        auto* player = sound->addComponent<VantorSoundController>();
        player->SoundSource = source;
        // Clips are loaded through SoundKeys::AssetPath, the same path that plays() compares with
        // the audio log.
        for (std::string_view k : SoundKeys::Effects)
            player->ListClip.push_back(
                {std::string(k), engine::AssetStore::load<engine::AudioClip>(SoundKeys::AssetPath(k))});

        engine::SceneObject* cam = scene().createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 0, -10});
        camera_ = cam->addComponent<engine::Camera>();
        // Half the view's height: at 1280 x 720 the camera sees 16 x 9 units, less than the 40 x
        // 20 field below, which leaves it room to move.
        camera_->orthographicSize = 4.5f;
        camera_->setScreenSize(1280, 720);
        view_ = cam->addComponent<CameraController>();
        engine::SceneObject* field = scene().createObject("Map_Front");
        field->setTag("Map_Front");
        auto* box = field->addComponent<engine::BoxCollider>();
        box->setSize({40, 20});
        box->setEnabled(false);

        manager_ = scene().createObject("GameManager")->addComponent<GameManager>();
        // As a bit mask 256 is 1 << 8, which is layer 8. addCharacter() uses layer 9, outside this
        // mask.
        manager_->collisionMask = engine::LayerMask(256);
        // Template i names its object Weapon and i, so the name of a spawned weapon tells which
        // list entry it came from.
        for (int i = 0; i < kSlots; ++i)
            manager_->listGun.push_back(
                engine::AssetStore::load<engine::Template>("templates/hudtest/Slot" + std::to_string(i) + ".json"));

        engine::SceneObject* controllerObject = scene().createObject("GameController");
        match_ = controllerObject->addComponent<VantorGameController>();
        match_->setEnabled(false);
        match_->typeGame = typeGame;
        match_->gameState.IsGamePlay = true;
        pause_ = scene().createObject("PausePanel");
        pause_->addComponent<PauseController>();
        pause_->setActive(false);
        match_->pauseDialog = pause_;

        engine::SceneObject* hud = scene().createObject("UIManager");
        ui_ = hud->addComponent<VantorUIManager>();
        // The order fixes the panel indices used below and by shown(): 0 weapon bar, 1 green
        // dialog, 2 blue dialog, 3 game over panel. All four start hidden.
        for (const char* name : {"WeaponBar", "GreenDialog", "BlueDialog", "GameOverPanel"}) {
            engine::SceneObject* panel = scene().createObject(name, hud);
            panel->setActive(false);
            ui_->listDialog.emplace_back(panel);
        }
        gameOver_ = ui_->listDialog[3]->addComponent<GameOverController>();
        for (const char* name : {"GreenBanner", "BlueBanner"})
            gameOver_->imgTeam.emplace_back(scene().createObject(name, ui_->listDialog[3].get()));
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject* medal = scene().createObject("Medal" + std::to_string(i), ui_->listDialog[3].get());
            medal->addComponent<engine::UiImage>();
            gameOver_->imgMedal.emplace_back(medal);
        }
        medalWon_ = picture();
        medalMissed_ = picture();
        // Index 0 is the won picture and index 1 the missed one. Both are also kept as members, so
        // that a test can compare a medal's sprite with them.
        gameOver_->spriteMedal = {medalWon_, medalMissed_};

        ui_->listImgChooseGun.emplace_back(scene().createObject("Indicator", hud)->addComponent<engine::UiImage>());
        for (int i = 0; i < kSlots; ++i) {
            engine::SceneObject* b = scene().createObject("Button" + std::to_string(i), ui_->listDialog[0].get());
            ui_->listImgButtonChooseGun.emplace_back(b->addComponent<engine::UiImage>());
        }
        noWeapon_ = picture();
        ui_->listGunSprite = {noWeapon_};
        // Two pictures per slot, 24 in all, each a separate sprite, so the one on a button
        // identifies its list entry.
        for (int i = 0; i < 2 * kSlots; ++i) ui_->listSpriteButtonGun.emplace_back(picture());
        // The hint is a child of the blue dialog and has its own active flag, which starts off
        // independently of the panel's.
        hint_ = scene().createObject("Hint", ui_->listDialog[2].get());
        hint_->setActive(false);
        ui_->listText.emplace_back(hint_);
        return ui_;
    }

    // A 10 x 10 sprite without a texture. Each call creates another one, so equal size does not
    // make two pictures the same.
    static engine::Ref<engine::Sprite> picture() {
        return engine::Ref<engine::Sprite>(engine::Sprite::create(nullptr, {0, 0, 10, 10}));
    }

    /// A character of a team (its Player disabled: only the match logic touches it).
    engine::SceneObject* addCharacter(const std::string& tag, const std::string& name, engine::Vec3 at = {0, 0, 0}) {
        engine::SceneObject* o = scene().createObject(name);
        o->setTag(tag);
        o->setLayer(9);
        o->transform().setPosition(at);
        o->addComponent<Player>()->setEnabled(false);
        return o;
    }

    /// Both teams' records from an unlock string ("1" open).
    void setRecords(std::string_view green, std::string_view blue);

    // Valid only after makeHud(), which adds the single indicator at index 0.
    engine::Sprite* indicatorPicture() const { return ui_->listImgChooseGun[0]->sprite.get(); }
    bool shown(size_t panel) const { return ui_->listDialog[panel]->activeSelf(); }

    /// Starts of the clip of `key` since the last Audio reset.
    static int plays(std::string_view key) {
        int n = 0;
        for (const auto& r : engine::Audio::recentPlays()) n += r.clip == SoundKeys::AssetPath(key) ? 1 : 0;
        return n;
    }

    // Hands the event straight to the input state and runs no frame, so a test can hold a key down
    // over several frames.
    static void key(engine::InputEventType type, engine::KeyCode code) {
        engine::InputEvent e;
        e.type = type;
        e.key = code;
        engine::Input::apply(e);
    }
    /// Presses and releases a key, a frame each.
    static void press(engine::KeyCode code) {
        // Down and up get a frame of their own, so that game code running in a frame can see each
        // change. A press therefore advances 0.04 s.
        key(engine::InputEventType::KeyDown, code);
        frame();
        key(engine::InputEventType::KeyUp, code);
        frame();
    }
    // The default position is the middle of the 1280 x 720 screen that makeHud() gives the camera.
    static void pointer(engine::InputEventType type, engine::Vec2 at = {640, 360}) {
        engine::InputEvent e;
        e.type = type;
        e.position = at;
        engine::Input::apply(e);
    }

    static void frame() { engine::FrameLoop::runFrame(kFrame); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    /// Runs frames covering this many seconds.
    static void run(float seconds) { frames(static_cast<int>(seconds / kFrame + 0.5f)); }

    std::filesystem::path dir_;
    PrivateAssets assets_;
    // The pointers from here to hint_ are borrowed from the scene. They are null until makeHud()
    // runs and must not be used after reset().
    engine::Camera* camera_ = nullptr;
    CameraController* view_ = nullptr;
    GameManager* manager_ = nullptr;
    VantorGameController* match_ = nullptr;
    VantorUIManager* ui_ = nullptr;
    GameOverController* gameOver_ = nullptr;
    engine::SceneObject* pause_ = nullptr;
    engine::SceneObject* hint_ = nullptr;
    engine::Ref<engine::Sprite> noWeapon_;
    engine::Ref<engine::Sprite> medalWon_;
    engine::Ref<engine::Sprite> medalMissed_;
};

// Needs match_ from makeHud(). Green fills the player's list and blue the enemy's. It is inline
// because the definition stands in a header outside the class.
inline void HudFixture::setRecords(std::string_view green, std::string_view blue) {
    match_->listStateGunPlayer = SavedProgress::BuildGunRecords(green);
    match_->listStateGunEnemy = SavedProgress::BuildGunRecords(blue);
}
