/*
 * Puts a known engine state around each test by pairing SetUp with TearDown, because the scene,
 * display, input, clock and asset store are shared by the whole process. Tests write their files
 * with writeAsset, load them through the asset store, and advance the engine with frame(). The
 * asset roots found at the start are saved and put back at the end.
 */
#pragma once
// Headless fixture: a display without a window (the null device), the render types registered,
// an asset folder of the test's own, and every static state of the engine reset afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/AssetStore.h"
#include "engine/input/Input.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Display.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/ImmediateUi.h"
#include "engine/ui/UiEvents.h"

namespace engine::test {

class RenderHeadlessFixture : public ::testing::Test {
protected:
    void SetUp() override {
        registerRenderTypes();
        Time::reset();
        FrameLoop::reset();
        DisplayOptions o;
        o.headless = true;
        ASSERT_TRUE(Display::create(o)) << "expected a headless display";
        FrameLoop::hooks().input = [] { Input::beginFrame(); };
        savedRoots_ = AssetStore::roots();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder carries the suite's and the test's name, so different tests don't share
        // files. Removing it first clears what an aborted run left behind.
        dir_ = std::filesystem::temp_directory_path() /
               ("vantor_render_" + std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::vector<std::string> roots = savedRoots_;
        // The saved roots stay in the list behind the test's folder, so other assets can still be
        // loaded.
        roots.insert(roots.begin(), dir_.string());
        AssetStore::setRoots(roots);
    }

    void TearDown() override {
        // Components hold references to assets, so the scenes are emptied before the asset store
        // is collected and cleared.
        Scene::resetAll();
        AssetStore::collect();
        AssetStore::clearCache();
        AssetStore::setRoots(savedRoots_);
        ImmediateUi::reset();
        UiEvents::reset();
        DebugDraw::clear();
        Input::reset();
        Display::destroy();
        FrameLoop::hooks() = {};
        FrameLoop::reset();
        Time::reset();
        std::filesystem::remove_all(dir_);
    }

    /// Writes a file into the test's asset folder (path inside it, e.g. "img/a.svg").
    void writeAsset(const std::string& path, const std::string& text) {
        const auto full = dir_ / path;
        std::filesystem::create_directories(full.parent_path());
        // The temporary stream closes at the end of the statement, so the text is written out
        // before the test loads it.
        std::ofstream(full, std::ios::binary) << text;
    }
    std::string assetFile(const std::string& path) const { return (dir_ / path).string(); }

    // A fixed step keeps results independent of how fast the machine runs.
    static void frame() { FrameLoop::runFrame(1.0f / 60.0f); }

private:
    std::vector<std::string> savedRoots_;
    std::filesystem::path dir_;
};

}  // namespace engine::test
