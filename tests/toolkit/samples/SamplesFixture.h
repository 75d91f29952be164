#pragma once
// Shared set-up of the sample component tests: every engine and toolkit type registered, the
// frame loop driving input and physics, the scene, physics, input, interface and toolkit statics
// reset around each test, and helpers that make destructibles, templates and pointer input.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/MediaTypes.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/AssetStore.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/ui/ImmediateUi.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/core/Quarn_AlphaTex.h"
#include "toolkit/core/Quarn_Destructible.h"
#include "toolkit/core/Quarn_DestructibleSprite.h"
#include "toolkit/core/Quarn_Helper.h"
#include "toolkit/splitting/Quarn_Splittable.h"

namespace samplestest {

/// A destructible whose pixels are world units: pixel (i, j) covers [i, i + 1) × [j, j + 1).
class PlaneDestructible : public Quarn_Destructible {
public:
    engine::Mat4 WorldToPixelMatrix() override { return engine::Mat4(1.0f); }
};

inline void ResetSampleStatics() { resetToolkitState(); }

class SamplesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::registerPhysicsTypes();
        engine::registerRenderTypes();
        engine::registerMediaTypes();
        registerToolkitTypes();
        engine::TypeRegistry::instance().add<PlaneDestructible, Quarn_Destructible>("PlaneDestructible");
        engine::Physics::install();
        engine::installMediaFrameHook();
        Reset();
    }
    void TearDown() override {
        templates.clear();
        Reset();
    }

    static void Reset() {
        engine::Scene::resetAll();
        engine::Physics::reset();
        engine::FrameLoop::reset();
        engine::Input::reset();
        engine::ScriptedInput::reset();
        engine::ImmediateUi::reset();
        engine::Time::setTimeScale(1.0f);
        engine::AssetStore::collect();
        ResetSampleStatics();
    }

    engine::Scene& scene() { return engine::Scene::active(); }
    /// One frame; 0.02 s gives exactly one physics tick.
    static void frame(float seconds = 0.02f) { engine::FrameLoop::runFrame(seconds); }
    static void frames(int count, float seconds = 0.02f) {
        for (int i = 0; i < count; ++i) frame(seconds);
    }

    /// An orthographic main camera at (x, y, z) seeing `size` units above and below its centre.
    engine::Camera* MakeCamera(engine::Vec3 position, float size = 10.0f) {
        engine::SceneObject* o = scene().createObject("Main Camera");
        o->setTag("MainCamera");
        o->transform().setPosition(position);
        auto* camera = o->addComponent<engine::Camera>();
        camera->orthographicSize = size;
        return camera;
    }

    /// A width × height destructible of solid pixels whose pixel (i, j) lies at world (i, j).
    PlaneDestructible* MakePlane(int width, int height, const std::string& name = "Plane") {
        engine::SceneObject* o = scene().createObject(name);
        auto* d = o->addComponent<PlaneDestructible>();
        d->ReplaceAlphaWith(std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, 255), width, height);
        return d;
    }

    /// A template whose root is made (and filled by the caller) in the template scene.
    engine::Template* MakeTemplate(const std::string& name, engine::SceneObject** root) {
        *root = engine::Scene::templates().createObject(name);
        templates.push_back(std::make_unique<engine::Template>(*root));
        return templates.back().get();
    }

    /// Window position (origin top-left) of a world point seen by the main camera.
    static engine::Vec2 WindowPointOf(engine::Vec3 world) {
        const engine::Vec3 screen = engine::Camera::main()->worldToScreen(world);
        return engine::Input::toWindowPosition(engine::Vec2(screen.x, screen.y));
    }
    static void Pointer(engine::InputEventType type, engine::Vec2 windowPosition) {
        engine::InputEvent e;
        e.type = type;
        e.position = windowPosition;
        engine::Input::apply(e);
    }
    static void Key(engine::InputEventType type, engine::KeyCode key) {
        engine::InputEvent e;
        e.type = type;
        e.key = key;
        engine::Input::apply(e);
    }
    /// Makes the named axis follow its raw value at once (no smoothing).
    static void SnapAxis(const char* name) {
        engine::AxisSettings s = engine::Input::axisSettings(name);
        s.sensitivity = 1.0e6f;
        s.gravity = 1.0e6f;
        engine::Input::setAxisSettings(name, s);
    }

    /// Objects of the running scene with this name (not pending destruction).
    std::vector<engine::SceneObject*> Named(const std::string& name) {
        std::vector<engine::SceneObject*> out;
        for (engine::SceneObject* o : scene().allObjects())
            if (o && o->name() == name && !o->destroyPending()) out.push_back(o);
        return out;
    }

    std::vector<std::unique_ptr<engine::Template>> templates;
};

}  // namespace samplestest
