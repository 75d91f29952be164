#pragma once
// A running scene with one candy map created from its template, as the match creates it: every
// engine, toolkit and game type registered, static state reset around each test, fixed 1/60 s
// frames. Helpers find the map's parts and measure its terrain.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/MediaTypes.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/AssetStore.h"
#include "engine/data/Template.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/Texture.h"
#include "engine/ui/ImmediateUi.h"
#include "game/GameTypes.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/colliders/Quarn_ColliderBuilder.h"
#include "toolkit/core/Quarn_AlphaTex.h"
#include "toolkit/core/Quarn_Destructible.h"
#include "toolkit/core/Quarn_DestructibleSprite.h"
#include "toolkit/core/Quarn_Fixture.h"
#include "toolkit/core/Quarn_Helper.h"
#include "toolkit/splitting/Quarn_Splittable.h"

namespace maptest {

/// The terrain layer's mask, as the game's ray casts use it.
constexpr std::int32_t TerrainMask = 1 << 8;

/// World box of an object's box collider: centre, half size (collider size × local scale).
struct FieldBox {
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

class MapFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::registerPhysicsTypes();
        engine::registerRenderTypes();
        engine::registerMediaTypes();
        registerToolkitTypes();
        registerGameTypes();
        engine::Physics::install();
        engine::installMediaFrameHook();
        // This program lives two folders down in the build tree: name the asset folders outright.
        oldRoots_ = engine::AssetStore::roots();
        engine::AssetStore::setRoots({std::string(VANTOR_BUILD_DIR) + "/generated", VANTOR_SOURCE_ASSETS});
        Reset();
        engine::Random::seed(7);
    }
    void TearDown() override {
        Reset();
        engine::AssetStore::clearCache();
        engine::AssetStore::setRoots(oldRoots_);
    }

    static void Reset() {
        engine::Scene::resetAll();
        engine::Physics::reset();
        engine::FrameLoop::reset();
        engine::Input::reset();
        engine::ImmediateUi::reset();
        engine::Time::setTimeScale(1.0f);
        engine::AssetStore::collect();
        resetToolkitState();
    }

    engine::Scene& scene() { return engine::Scene::active(); }
    std::vector<std::string> oldRoots_;

    /// Creates the map "templates/maps/<name>.json" at the origin, as the match does, and runs
    /// two frames so that the terrain has taken its alpha and built its colliders.
    engine::SceneObject* CreateMap(const std::string& name) {
        engine::Ref<engine::Template> t = engine::AssetStore::load<engine::Template>("templates/maps/" + name + ".json");
        if (!t || !t->root()) return nullptr;
        engine::SceneObject* root = scene().instantiate(*t, engine::Vec3(0.0f), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        Run(2);
        return root;
    }
    static void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine::FrameLoop::runFrame(1.0f / 60.0f);
    }
    /// Runs frames and returns the slowest one's duration in milliseconds.
    static double RunTimed(int frames) {
        double worst = 0.0;
        for (int i = 0; i < frames; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            engine::FrameLoop::runFrame(1.0f / 60.0f);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            worst = std::max(worst, ms);
        }
        return worst;
    }

    /// Live objects with this tag.
    std::vector<engine::SceneObject*> Tagged(const std::string& tag) {
        std::vector<engine::SceneObject*> out;
        for (engine::SceneObject* o : scene().findObjectsWithTag(tag))
            if (o && !o->destroyPending()) out.push_back(o);
        return out;
    }
    /// Live objects tagged "Map" that carry a destructible (the terrain and its pieces).
    std::vector<Quarn_DestructibleSprite*> Terrain() {
        std::vector<Quarn_DestructibleSprite*> out;
        for (engine::SceneObject* o : Tagged("Map"))
            if (auto* d = o->getComponent<Quarn_DestructibleSprite>()) out.push_back(d);
        return out;
    }
    int TerrainSolidPixels() {
        int sum = 0;
        for (Quarn_DestructibleSprite* d : Terrain()) sum += d->SolidPixelCount();
        return sum;
    }
    /// The world box of the "Map_Front" object's box collider.
    FieldBox Field() {
        FieldBox f;
        std::vector<engine::SceneObject*> fronts = Tagged("Map_Front");
        if (fronts.empty()) return f;
        auto* box = fronts[0]->getComponent<engine::BoxCollider>();
        if (!box) return f;
        const engine::Vec3 p = fronts[0]->transform().position();
        const engine::Vec3 k = fronts[0]->transform().localScale();
        const engine::Vec2 s = box->size();
        f.xMin = p.x - s.x * k.x * 0.5f;
        f.xMax = p.x + s.x * k.x * 0.5f;
        f.yMin = p.y - s.y * k.y * 0.5f;
        f.yMax = p.y + s.y * k.y * 0.5f;
        return f;
    }
    /// A round stamp texture (the toolkit demos' circle).
    static engine::Texture* RoundStamp() {
        return engine::AssetStore::load<engine::Texture>("sprites/demos/stamp_circle.svg").get();
    }
    /// Every error and warning line, for failure messages.
    static std::string Problems(const engine::Log::Capture& log) {
        std::string out;
        for (const auto& line : log.lines())
            if (line.level != engine::LogLevel::Info) out += line.text + "\n";
        return out;
    }
};

}  // namespace maptest
