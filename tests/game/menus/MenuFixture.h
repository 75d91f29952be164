#pragma once
// Fixture for the menu scenes: the real scene files under assets/scenes, loaded as the game loads
// them, with a private asset folder searched first that holds empty stand-ins for what other parts
// of the game provide (the long-lived audio and advertising templates, the match scene), a fresh
// settings file, a surviving sound-effect player with the click clip, the input hook, and the match
// choices at their process-start values.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/PrivateAssets.h"
#include <unistd.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MediaTypes.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/AssetStore.h"
#include "engine/data/StoredSettings.h"
#include "engine/input/Input.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/GameTypes.h"
#include "game/audio/MusicBackground.h"
#include "game/audio/SoundKeys.h"
#include "game/audio/VantorSoundController.h"
#include "game/match/Setting.h"
#include "game/menus/MenuTypes.h"

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::registerRenderTypes();
        engine::registerMediaTypes();
        registerGameTypes();
        registerMenuTypes();
        ASSERT_TRUE(assets_.open("vantor-menus", {"scenes", "templates/audio"})) << "expected a temporary directory";
        dir_ = assets_.dir();
        for (const char* name : {"SoundController", "MusicBackground", "Ads"})
            write("templates/audio/" + std::string(name) + ".json",
                  std::string(R"({"object": {"name": ")") + name + R"(Stand-in"}})");
        write("scenes/GamePlayScene.json", R"({"objects": [{"name": "MatchStand-in"}]})");
        reset();
        engine::installMediaFrameHook();
    }

    void TearDown() override {
        reset();
        assets_.close();
    }

    static void reset() {
        engine::Scene::resetAll();
        engine::FrameLoop::reset();
        engine::Input::reset();
        engine::UiEvents::reset();
        engine::Audio::reset();
        engine::Time::setTimeScale(1.0f);
        VantorSoundController::Instance.reset();
        MusicBackground::Instance.reset();
        Setting::Reset();
    }

    void write(const std::string& assetPath, const std::string& text) { std::ofstream(dir_ / assetPath) << text; }

    engine::Scene& scene() { return engine::Scene::active(); }
    static void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::runFrame(1.0f / 60.0f);
    }

    /// The sound-effect player every scene finds, surviving scene loads, with the click clip.
    void makeSoundController() {
        engine::SceneObject* o = scene().createObject("SoundController");
        auto* source = o->addComponent<engine::AudioSource>();
        auto* player = o->addComponent<VantorSoundController>();
        player->SoundSource = source;
        player->ListClip.push_back({std::string(SoundKeys::ButtonClick),
                                    engine::AssetStore::load<engine::AudioClip>(SoundKeys::AssetPath(SoundKeys::ButtonClick))});
    }

    /// Loads a menu scene from the assets (with the sound-effect player) and runs its first frames.
    void open(const std::string& name) {
        makeSoundController();
        ASSERT_TRUE(scene().loadNow(name)) << "expected the scene " << name << " to load";
        frames(2);
        ASSERT_EQ(scene().name(), name) << "expected " << name << " to be running";
    }

    /// An object of the running scene by path ("Canvas/MapPanel/NextMap"); fails the test when missing.
    engine::SceneObject* at(const std::string& path) {
        engine::SceneObject* o = scene().find(path);
        EXPECT_NE(o, nullptr) << "expected an object at " << path << " in " << scene().name();
        return o;
    }
    /// Clicks the button at a path as a tap does, and runs the frame in which a scene change happens
    /// and the next one, in which the new scene starts.
    void click(const std::string& path) {
        engine::SceneObject* o = at(path);
        auto* b = o ? o->getComponent<engine::UiButton>() : nullptr;
        ASSERT_NE(b, nullptr) << "expected a button at " << path;
        b->click();
        frames(2);
    }
    std::string textAt(const std::string& path) {
        engine::SceneObject* o = at(path);
        auto* t = o ? o->getComponent<engine::UiText>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    /// Asset path of the picture an image shows ("" for none).
    std::string pictureAt(const std::string& path) {
        engine::SceneObject* o = at(path);
        auto* i = o ? o->getComponent<engine::UiImage>() : nullptr;
        return i && i->sprite ? i->sprite->path() : "";
    }
    /// Click sounds started since the last reset.
    static int clicks() {
        int n = 0;
        for (const auto& r : engine::Audio::recentPlays()) n += r.clip == SoundKeys::AssetPath(SoundKeys::ButtonClick) ? 1 : 0;
        return n;
    }
    void storeGold(const std::string& text) { engine::StoredSettings::setString("Gold.txt", text); }

    std::filesystem::path dir_;
    PrivateAssets assets_;
};
