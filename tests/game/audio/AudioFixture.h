#pragma once
// Fixture for the audio components: an empty running scene, the silent output with an empty play
// log, the game's and the media layer's types registered, a fresh settings file, and a private
// asset folder (searched before the regular ones) for small scene files.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MediaTypes.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetStore.h"
#include "engine/data/StoredSettings.h"
#include "game/GameTypes.h"
#include "game/audio/MusicBackground.h"
#include "game/audio/SoundKeys.h"
#include "game/audio/VantorSoundController.h"

class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::registerMediaTypes();
        registerGameTypes();
        std::string templ = (std::filesystem::temp_directory_path() / "vantor-audio-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr) << "expected a temporary directory";
        dir_ = templ;
        std::filesystem::create_directories(dir_ / "scenes");
        oldRoots_ = engine::AssetStore::roots();
        std::vector<std::string> roots{dir_.string()};
        roots.insert(roots.end(), oldRoots_.begin(), oldRoots_.end());
        engine::AssetStore::setRoots(roots);
        engine::StoredSettings::open((dir_ / "settings.json").string());
        resetRuntime();
    }

    void TearDown() override {
        resetRuntime();
        engine::AssetStore::setRoots(oldRoots_);
        engine::StoredSettings::open((dir_ / "none" / "settings.json").string());
        engine::StoredSettings::deleteAll();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    /// What ends with the program: objects, voices, the play log and the players' instances.
    static void resetRuntime() {
        engine::Scene::resetAll();
        engine::FrameLoop::reset();
        engine::Audio::reset();
        VantorSoundController::Instance.reset();
        MusicBackground::Instance.reset();
    }

    /// The next start of the program: everything in memory goes, the settings file is read again.
    void restart() {
        resetRuntime();
        engine::StoredSettings::open((dir_ / "settings.json").string());
    }

    engine::Scene& scene() { return engine::Scene::active(); }
    static void frame(float seconds = 1.0f / 60) {
        engine::FrameLoop::runFrame(seconds);
        engine::Audio::update(seconds);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    static engine::Ref<engine::AudioClip> clip(std::string_view key) {
        return engine::AssetStore::load<engine::AudioClip>(SoundKeys::AssetPath(key));
    }

    /// "SoundController": an audio source and the effect player with every effect key's clip.
    VantorSoundController* makeSoundController() {
        engine::SceneObject* o = scene().createObject("SoundController");
        auto* source = o->addComponent<engine::AudioSource>();
        auto* player = o->addComponent<VantorSoundController>();
        player->SoundSource = source;
        for (std::string_view key : SoundKeys::Effects)
            player->ListClip.push_back({std::string(key), clip(key)});
        return player;
    }

    /// "MusicBackground": an audio source and the music player with the menu music.
    MusicBackground* makeMusic() {
        engine::SceneObject* o = scene().createObject("MusicBackground");
        auto* source = o->addComponent<engine::AudioSource>();
        auto* player = o->addComponent<MusicBackground>();
        player->SoundSource = source;
        player->ListClip.push_back({std::string(SoundKeys::MenuMusic), clip(SoundKeys::MenuMusic)});
        return player;
    }

    /// Starts logged since the last reset whose clip is the generated clip of `key`.
    static int plays(std::string_view key) {
        int n = 0;
        for (const auto& r : engine::Audio::recentPlays()) n += r.clip == SoundKeys::AssetPath(key) ? 1 : 0;
        return n;
    }

    void writeScene(const std::string& name, const std::string& json) {
        std::ofstream(dir_ / "scenes" / (name + ".json")) << json;
    }

    std::filesystem::path dir_;
    std::vector<std::string> oldRoots_;
};
