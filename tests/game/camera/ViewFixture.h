#pragma once
// Fixture for the view components: a running scene with the engine's and the game's types, the
// input hook, a main camera (orthographic size 4.5 on a 1280 x 720 screen: a 16 x 9 view, 80
// window units per world unit) carrying a CameraController, a "Map_Front" field box, and a match
// controller whose component is disabled so that only the flags set here drive the view.
#include <gtest/gtest.h>

#include "engine/audio/MediaTypes.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/AssetStore.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/ui/UiEvents.h"
#include "game/GameTypes.h"
#include "game/camera/CameraController.h"
#include "game/camera/MapController.h"
#include "game/camera/ZoomInput.h"
#include "game/match/Setting.h"
#include "game/match/VantorGameController.h"

class ViewFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    void SetUp() override {
        engine::registerPhysicsTypes();
        engine::registerRenderTypes();
        engine::registerMediaTypes();
        registerGameTypes();
        reset();
        engine::installMediaFrameHook();
        engine::Input::setScreenSize(1280, 720);
    }

    void TearDown() override {
        reset();
        engine::FrameLoop::hooks().input = nullptr;
    }

    static void reset() {
        engine::Scene::resetAll();
        engine::FrameLoop::reset();
        engine::Physics::reset();
        engine::Input::reset();
        engine::UiEvents::reset();
        engine::Time::reset();
        engine::Time::setTimeScale(1.0f);
        Setting::Reset();
        ZoomInput::clear();
    }

    engine::Scene& scene() { return engine::Scene::active(); }

    /// The main camera at (0, 0, -10) with a CameraController.
    CameraController* makeCamera() {
        engine::SceneObject* o = scene().createObject("Main Camera");
        o->setTag("MainCamera");
        o->transform().setPosition({0, 0, -10});
        camera_ = o->addComponent<engine::Camera>();
        camera_->orthographicSize = 4.5f;
        camera_->setScreenSize(1280, 720);
        return o->addComponent<CameraController>();
    }

    /// "Map_Front" centred at centre with a disabled box of the given full size.
    engine::SceneObject* makeField(engine::Vec2 centre, engine::Vec2 size) {
        engine::SceneObject* o = scene().createObject("Map_Front");
        o->setTag("Map_Front");
        o->transform().setPosition({centre, 0.0f});
        auto* box = o->addComponent<engine::BoxCollider>();
        box->setSize(size);
        box->setEnabled(false);
        return o;
    }

    /// A background with a disabled box of the given size and a MapController.
    MapController* makeBackground(engine::Vec2 size, engine::Vec3 at = {0, 0, 5}) {
        engine::SceneObject* o = scene().createObject("Background");
        o->transform().setPosition(at);
        auto* box = o->addComponent<engine::BoxCollider>();
        box->setSize(size);
        box->setEnabled(false);
        return o->addComponent<MapController>();
    }

    /// The match controller, inert: its own start and ticks never run.
    VantorGameController* makeController(bool playing = true) {
        auto* c = scene().createObject("GameController")->addComponent<VantorGameController>();
        c->setEnabled(false);
        c->gameState.IsGamePlay = playing;
        return c;
    }

    engine::SceneObject* addTagged(const std::string& tag, engine::Vec3 at) {
        engine::SceneObject* o = scene().createObject(tag);
        o->setTag(tag);
        o->transform().setPosition(at);
        return o;
    }

    /// Pointer events at window points (origin top-left, y down, as devices report them).
    static void pointer(engine::InputEventType type, engine::Vec2 at) {
        engine::InputEvent e;
        e.type = type;
        e.position = at;
        engine::Input::apply(e);
    }
    static void key(engine::InputEventType type, engine::KeyCode code) {
        engine::InputEvent e;
        e.type = type;
        e.key = code;
        engine::Input::apply(e);
    }
    static void press(engine::KeyCode code) {
        key(engine::InputEventType::KeyDown, code);
        frame();
        key(engine::InputEventType::KeyUp, code);
        frame();
    }

    static void frame() { engine::FrameLoop::runFrame(kFrame); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    engine::Vec3 cameraAt() const { return camera_->transform().position(); }

    engine::Camera* camera_ = nullptr;
};
