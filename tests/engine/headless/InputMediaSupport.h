/*
 * Puts the engine's global state back to a known start around each test and gives tests the means
 * to drive it by hand. A test builds SDL events with the static helpers, passes them to
 * Input::handleEvent and calls frame(), which runs the real frame loop, before it reads the
 * result. Files go through writeFile() into a folder made on first use, which then replaces the
 * asset roots. TearDown undoes all of this, so a derived fixture that overrides SetUp or TearDown
 * has to call these too.
 */
#pragma once
// Shared fixture of the input, sound and animation tests: a clean scene, input, sound output and
// asset store for every test, and frames driven through the real frame loop.
#include <SDL.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/MediaTypes.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/AssetStore.h"
#include "engine/input/Input.h"

namespace mediatest {

class MediaFixture : public ::testing::Test {
protected:
    // Resets come before the media types and the frame hook are installed, so both are added to a
    // clean engine. The asset roots are saved here because tempDir() may replace them.
    void SetUp() override {
        engine::Scene::resetAll();
        engine::FrameLoop::reset();
        engine::Input::reset();
        engine::Audio::reset();
        engine::registerMediaTypes();
        engine::installMediaFrameHook();
        roots_ = engine::AssetStore::roots();
    }
    void TearDown() override {
        engine::Scene::resetAll();
        engine::FrameLoop::reset();
        // The hook installed in SetUp is dropped by assigning an empty set, so later tests do not
        // run it by accident.
        engine::FrameLoop::hooks() = engine::FrameHooks{};
        engine::Input::reset();
        engine::Audio::reset();
        // Cached assets may come from the temporary folder, so they go before the old roots return
        // and the folder is deleted.
        engine::AssetStore::clearCache();
        engine::AssetStore::setRoots(roots_);
        if (!tempDir_.empty()) std::filesystem::remove_all(tempDir_);
    }

    /// Runs one frame of `seconds`.
    static void frame(float seconds = 1.0f / 60.0f) { engine::FrameLoop::runFrame(seconds); }

    /// A fresh folder for files this test writes; also made the only asset root.
    const std::string& tempDir() {
        // Only the first call makes the folder and switches the roots. The process id and test
        // name in the path keep tests that run at the same time apart.
        if (tempDir_.empty()) {
            tempDir_ = (std::filesystem::temp_directory_path() /
                        ("vantor-media-" + std::to_string(::getpid()) + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                           .string();
            std::filesystem::create_directories(tempDir_);
            engine::AssetStore::setRoots({tempDir_});
        }
        return tempDir_;
    }
    void writeFile(const std::string& relative, const std::string& text) {
        const auto path = std::filesystem::path(tempDir()) / relative;
        // The relative path may name subfolders, which are created first because ofstream does not
        // make them.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // SDL events as the window's pump would deliver them.
    static SDL_Event mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        // Any id but SDL_TOUCH_MOUSEID marks a real mouse. A test that wants a mouse event made
        // from touch overwrites this field.
        e.button.which = 0;
        return e;
    }
    static SDL_Event mouseMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    static SDL_Event keyEvent(bool down, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    // x and y are fractions of the window from 0 to 1, with y down, as SDL reports touches, not
    // pixels as in the mouse helpers.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // The value is SDL's raw stick range, -32768 to 32767, with up negative on the y axes.
    static SDL_Event padAxis(int pad, SDL_GameControllerAxis axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = pad;
        e.caxis.axis = static_cast<Uint8>(axis);
        e.caxis.value = value;
        return e;
    }
    static SDL_Event padButton(int pad, SDL_GameControllerButton button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = pad;
        e.cbutton.button = static_cast<Uint8>(button);
        return e;
    }

private:
    std::vector<std::string> roots_;
    // Empty until tempDir() is first called; TearDown reads that as nothing to delete.
    std::string tempDir_;
};

}  // namespace mediatest
