/*
 * Gives a test a clean copy of the state that outlives single objects: the active scene, the frame
 * loop, the ad network and AdsManage::instance. A component comes into being in one of two ways:
 * makeAds builds it in code, or writeScene stores a scene file that the test then loads by name,
 * which works because the private folder is the asset root. Either way its first tick needs a
 * frame, which makeAds runs itself and a scene load leaves to the test.
 */
#pragma once
// Fixture for the advertising component: an empty running scene, the network at its defaults, the
// game's types registered, and a private asset folder for small scene files.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/ads/AdNetwork.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetStore.h"
#include "game/GameTypes.h"
#include "game/ads/AdsManage.h"

class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Scene files name components by type, so the game's types have to be known before a test
        // loads one.
        registerGameTypes();
        engine::Scene::resetAll();
        engine::FrameLoop::reset();
        engine::ads::AdNetwork::reset();
        AdsManage::instance.reset();
        // The process id keeps test processes running side by side apart, the test's name keeps
        // tests within one process apart.
        dir_ = std::filesystem::temp_directory_path() /
               ("vantor-ads-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "scenes");
        oldRoots_ = engine::AssetStore::roots();
        engine::AssetStore::setRoots({dir_.string()});
    }

    void TearDown() override {
        engine::Scene::resetAll();
        engine::FrameLoop::reset();
        engine::ads::AdNetwork::reset();
        AdsManage::instance.reset();
        engine::AssetStore::setRoots(oldRoots_);
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::filesystem::remove_all(dir_, ec);
    }

    engine::Scene& scene() { return engine::Scene::active(); }
    static void frame() { engine::FrameLoop::runFrame(1.0f / 60); }

    /// An object carrying an advertising component with these identifiers, after its first tick.
    AdsManage* makeAds(const std::string& app = "app-1", const std::string& banner = "unit-banner",
                       const std::string& inter = "unit-inter") {
        engine::SceneObject* o = scene().createObject("AdsManage");
        auto* a = o->addComponent<AdsManage>();
        // The identifiers must be in place before the frame below, because the first tick hands
        // appId to the network.
        a->appId = app;
        a->bannerID = banner;
        a->interstitialID = inter;
        frame();
        return a;
    }

    void writeScene(const std::string& name, const std::string& json) {
        // The temporary stream is closed at the end of the statement, so the file is complete when
        // a scene load follows.
        std::ofstream(dir_ / "scenes" / (name + ".json")) << json;
    }

    std::filesystem::path dir_;
    std::vector<std::string> oldRoots_;
};
