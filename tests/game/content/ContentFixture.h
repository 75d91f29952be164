#pragma once
// Fixture for the match content (character and marker templates, the long-lived players' templates
// and the match scene): a headless display, the engine's and the game's types registered, the
// regular asset folders, and every static state reset afterwards. Files are read as shipped; the
// map templates (which carry toolkit components) are left out where a test loads the scene.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/MediaTypes.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/AssetStore.h"
#include "engine/data/SceneFile.h"
#include "engine/data/Template.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Display.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/ui/UiEvents.h"
#include "game/GameTypes.h"

class ContentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::registerPhysicsTypes();
        engine::registerRenderTypes();
        engine::registerMediaTypes();
        registerGameTypes();
        reset();
        engine::DisplayOptions o;
        o.headless = true;
        ASSERT_TRUE(engine::Display::create(o)) << "expected a headless display";
    }

    void TearDown() override {
        reset();
        engine::Display::destroy();
    }

    static void reset() {
        engine::Scene::resetAll();
        engine::FrameLoop::reset();
        engine::Physics::reset();
        engine::Input::reset();
        engine::UiEvents::reset();
        engine::Time::reset();
        engine::Audio::reset();
        engine::AssetStore::collect();
        engine::AssetStore::clearCache();
    }

    engine::Scene& scene() { return engine::Scene::active(); }

    /// Loads a template; expects that loading it logs no warning and no error.
    static engine::Template* loadClean(const std::string& path) {
        engine::Log::Capture log;
        engine::Template* t = engine::AssetStore::load<engine::Template>(path).get();
        EXPECT_NE(t, nullptr) << "expected " << path << " to load";
        EXPECT_EQ(log.count(engine::LogLevel::Warning) + log.count(engine::LogLevel::Error), 0)
            << "expected " << path << " to load without warnings: " << firstProblem(log);
        return t;
    }

    static std::string firstProblem(const engine::Log::Capture& log) {
        for (const auto& l : log.lines())
            if (l.level != engine::LogLevel::Info) return l.text;
        return "";
    }

    /// An asset file as JSON (fails the test when it is missing or broken).
    static nlohmann::json readJson(const std::string& path) {
        auto j = engine::SceneFile::readJson(path);
        EXPECT_TRUE(j.has_value()) << "expected " << path << " to be readable JSON";
        return j.value_or(nlohmann::json::object());
    }
};
