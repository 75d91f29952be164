#pragma once
// Fixture for the digit text components: an empty running scene, the render and game types
// registered, and a private asset folder (searched before the regular ones) for small templates
// and scenes. Pictures made here are run-time sprites without textures: layout needs only their
// rectangles.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetStore.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameTypes.h"
#include "engine/data/TypeRegistry.h"
#include "game/ui/NumberText.h"
#include "game/ui/NumberTextScale.h"

class DigitFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::registerRenderTypes();
        registerGameTypes();
        // Registered here as well: the game's registration lives in a library below game/ui.
        auto& types = engine::TypeRegistry::instance();
        types.add<NumberText>("NumberText");
        types.add<NumberTextScale>("NumberTextScale");
        std::string templ = (std::filesystem::temp_directory_path() / "vantor-digits-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr) << "expected a temporary directory";
        dir_ = templ;
        std::filesystem::create_directories(dir_ / "templates");
        std::filesystem::create_directories(dir_ / "scenes");
        oldRoots_ = engine::AssetStore::roots();
        std::vector<std::string> roots{dir_.string()};
        roots.insert(roots.end(), oldRoots_.begin(), oldRoots_.end());
        engine::AssetStore::setRoots(roots);
        reset();
    }

    void TearDown() override {
        reset();
        engine::AssetStore::setRoots(oldRoots_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    static void reset() {
        engine::Scene::resetAll();
        engine::FrameLoop::reset();
        engine::AssetStore::collect();
        engine::AssetStore::clearCache();
    }

    engine::Scene& scene() { return engine::Scene::active(); }

    void writeAsset(const std::string& path, const std::string& text) {
        std::ofstream(dir_ / path) << text;
    }

    /// Ten textureless pictures; digit d is (10 + d) x 20 pixels with the given pivot, so that at a
    /// rectangle height of 40 it is drawn 20 + 2d wide.
    static std::vector<engine::Ref<engine::Sprite>> widthPictures(engine::Vec2 pivot = {0.5f, 0.5f}) {
        std::vector<engine::Ref<engine::Sprite>> list;
        for (int d = 0; d < 10; ++d)
            list.emplace_back(engine::Sprite::create(nullptr, {0, 0, 10.0f + d, 20.0f}, pivot, 50.0f));
        return list;
    }

    /// The digit template of the game.
    static engine::Ref<engine::Template> digitTemplate() {
        return engine::AssetStore::load<engine::Template>("templates/Digit.json");
    }

    /// A NumberText on a new object, placed before its first value is shown (_NumStart 0).
    NumberText* makeText(engine::Vec3 position = {0, 0, 0}, engine::Vec3 scale = {1, 1, 1}) {
        engine::SceneObject* o = scene().createObject("Label");
        o->transform().setPosition(position);
        o->transform().setLocalScale(scale);
        auto* t = o->addComponent<NumberText>();
        return t;
    }

    /// The live digit objects below a text (those not waiting for destruction), in child order.
    static std::vector<engine::SceneObject*> digits(const NumberText& text) {
        std::vector<engine::SceneObject*> out;
        for (engine::SceneObject* c : text.object().children())
            if (!c->destroyPending()) out.push_back(c);
        return out;
    }

    /// The picture each live digit object shows, as digit values (-1 for a picture not in list).
    static std::vector<int> shownDigits(const NumberText& text) {
        std::vector<int> out;
        for (engine::SceneObject* c : digits(text)) {
            auto* r = c->getComponent<engine::SpriteRenderer>();
            int value = -1;
            for (size_t d = 0; r && d < text._ListSpriteNumber.size(); ++d)
                if (r->sprite.get() == text._ListSpriteNumber[d].get()) value = static_cast<int>(d);
            out.push_back(value);
        }
        return out;
    }

    std::filesystem::path dir_;
    std::vector<std::string> oldRoots_;
};
