#pragma once
// Scripted runs of the demo scenes: a scene is loaded as the demo program loads it, its input
// script is played through the input layer, frames run at the script's recorded durations, and
// the tests then look at the scene's state (pixels, pieces, bodies) instead of at pixels on screen.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/MediaTypes.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/AssetStore.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/ui/ImmediateUi.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/core/Quarn_AlphaTex.h"
#include "toolkit/core/Quarn_Destructible.h"
#include "toolkit/core/Quarn_DestructibleSprite.h"
#include "toolkit/core/Quarn_Helper.h"
#include "toolkit/splitting/Quarn_Splittable.h"

#ifndef VANTOR_SOURCE_ASSETS
#define VANTOR_SOURCE_ASSETS "assets"
#endif

namespace demorun {

class DemoRunFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::registerPhysicsTypes();
        engine::registerRenderTypes();
        engine::registerMediaTypes();
        registerToolkitTypes();
        engine::Physics::install();
        engine::installMediaFrameHook();
        Reset();
        engine::Random::seed(1);
    }
    void TearDown() override { Reset(); }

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

    /// Loads the scene and its script (tests/e2e/demos/<scene>.input.json); false when either fails.
    bool Start(const std::string& name) {
        if (!scene().loadNow(name)) return false;
        const std::string script = std::string(VANTOR_SOURCE_ASSETS) + "/../tests/e2e/demos/" + name + ".input.json";
        return engine::ScriptedInput::load(script);
    }
    /// Runs frames at the script's durations (1/60 s where it has none).
    static void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            const std::optional<float> d = engine::ScriptedInput::frameDuration(engine::Time::frameCount() + 1);
            engine::FrameLoop::runFrame(d.value_or(1.0f / 60.0f));
        }
    }

    /// The first object of the running scene with this name, or nullptr.
    engine::SceneObject* Find(const std::string& name) {
        for (engine::SceneObject* o : scene().allObjects())
            if (o && o->name() == name && !o->destroyPending()) return o;
        return nullptr;
    }
    /// Objects of the running scene whose name starts with `prefix` (clones "Name(Clone)" included).
    std::vector<engine::SceneObject*> Starting(const std::string& prefix) {
        std::vector<engine::SceneObject*> out;
        for (engine::SceneObject* o : scene().allObjects())
            if (o && !o->destroyPending() && o->name().rfind(prefix, 0) == 0) out.push_back(o);
        return out;
    }
    /// Solid pixels of every destructible on objects named starting with `prefix`.
    int SolidPixels(const std::string& prefix) {
        int sum = 0;
        for (engine::SceneObject* o : Starting(prefix))
            if (auto* d = o->getComponent<Quarn_Destructible>()) sum += d->SolidPixelCount();
        return sum;
    }
    /// Alpha of the named object's destructible under a world point (0 outside it).
    int AlphaAt(const std::string& name, engine::Vec2 world) {
        engine::SceneObject* o = Find(name);
        auto* d = o ? o->getComponent<Quarn_Destructible>() : nullptr;
        return d ? d->GetAlpha(world) : -1;
    }
    /// Every error line logged during the run, for the failure message.
    static std::string Errors(const engine::Log::Capture& log) {
        std::string out;
        for (const auto& line : log.lines())
            if (line.level == engine::LogLevel::Error) out += line.text + "\n";
        return out;
    }
};

}  // namespace demorun
