#pragma once
// Fixture for the weapon components: an empty running scene with a main camera (orthographic size
// 5 at the origin, a 1280 x 720 screen), physics stepped by the frame loop, scripted pointer and
// keys, and a match controller, battlefield manager and interface whose own frame hooks are
// switched off (the tests set their flags by hand). The game's weapon templates are loaded from
// the regular asset folders.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/ToolkitTypes.h"

#include "engine/audio/MediaTypes.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/AssetStore.h"
#include "engine/data/Template.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/ui/UiEvents.h"
#include "game/GameTypes.h"
#include "game/audio/VantorSoundController.h"
#include "game/characters/Player.h"
#include "game/match/GameManager.h"
#include "game/match/VantorGameController.h"
#include "game/ui/VantorUIManager.h"

class WeaponFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        // The game's templates carry toolkit components (explosion stamps): load them for real.
        registerToolkitTypes();
        engine::registerPhysicsTypes();
        engine::registerRenderTypes();
        engine::registerMediaTypes();
        registerGameTypes();
        reset();
        engine::FrameLoop::hooks().input = [] { engine::Input::beginFrame(); };
        engine::Physics::install();

        engine::SceneObject* camObj = scene().createObject("Main Camera");
        camObj->setTag("MainCamera");
        camObj->transform().setPosition({0, 0, -10});
        camera = camObj->addComponent<engine::Camera>();
        camera->orthographicSize = 5.0f;
        camera->setScreenSize(1280, 720);

        // The match objects exist for look-ups and flags; their own hooks stay off.
        engine::SceneObject* match = scene().createObject("Match");
        match->setActive(false);
        gc = match->addComponent<VantorGameController>();
        gm = match->addComponent<GameManager>();
        ui = match->addComponent<VantorUIManager>();
        gc->setEnabled(false);
        gm->setEnabled(false);
        ui->setEnabled(false);
        gm->collisionMask = engine::LayerMask(256);
        match->setActive(true);
        gc->typeGame = 1;

        bar = scene().createObject("WeaponBar");
        bar->setActive(false);
        ui->listDialog = {engine::Ref<engine::SceneObject>(bar)};

        // Zone markers: the bottom band below y = -3, the side zones beyond x = -4 and x = 4.
        gc->isClick = marker("isClick", {0, -3, 0});
        gc->isClickLeft = marker("isClickLeft", {-4, 0, 0});
        gc->isClickRight = marker("isClickRight", {4, 0, 0});
    }

    void TearDown() override { reset(); }

    static void reset() {
        engine::Scene::resetAll();
        engine::FrameLoop::reset();
        engine::Physics::reset();
        engine::Input::reset();
        engine::UiEvents::reset();
        engine::Time::reset();
        engine::Time::setTimeScale(1.0f);
        VantorSoundController::Instance.reset();
        VantorUIManager::AutoplayBothTeams = false;
        engine::AssetStore::collect();
    }

    engine::Scene& scene() { return engine::Scene::active(); }

    engine::SceneObject* marker(const std::string& name, engine::Vec3 at) {
        engine::SceneObject* o = scene().createObject(name);
        o->transform().setPosition(at);
        return o;
    }

    static engine::Ref<engine::Template> load(const std::string& path) {
        return engine::AssetStore::load<engine::Template>(path);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::runFrame(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

    /// Window position (origin top-left) of a world point.
    engine::Vec2 windowOf(engine::Vec3 world) const {
        const engine::Vec3 s = camera->worldToScreen(world);
        return engine::Input::toWindowPosition({s.x, s.y});
    }
    void pointer(engine::InputEventType type, engine::Vec3 world) {
        engine::InputEvent e;
        e.type = type;
        e.position = windowOf(world);
        engine::Input::apply(e);
    }
    /// Presses at a world point and runs one frame.
    void press(engine::Vec3 world) {
        pointer(engine::InputEventType::PointerMove, world);
        pointer(engine::InputEventType::PointerDown, world);
        frames(1);
    }
    /// Presses and releases at a world point (two frames).
    void tap(engine::Vec3 world) {
        press(world);
        release(world);
    }
    void moveTo(engine::Vec3 world) {
        pointer(engine::InputEventType::PointerMove, world);
        frames(1);
    }
    void release(engine::Vec3 world) {
        pointer(engine::InputEventType::PointerMove, world);
        pointer(engine::InputEventType::PointerUp, world);
        frames(1);
    }
    void key(engine::KeyCode k, bool down) {
        engine::InputEvent e;
        e.type = down ? engine::InputEventType::KeyDown : engine::InputEventType::KeyUp;
        e.key = k;
        engine::Input::apply(e);
    }

    /// A character of a team: tagged "Player" (green) or "Enemy" (blue), a trigger box 0.8 x 1.
    engine::SceneObject* character(const std::string& name, const std::string& tag, engine::Vec3 at,
                                   bool acting = false) {
        engine::SceneObject* o = scene().createObject(name);
        o->setTag(tag);
        o->setLayer(9);
        o->transform().setPosition(at);
        auto* body = o->addComponent<engine::RigidBody>();
        body->setKinematic(true);
        auto* box = o->addComponent<engine::BoxCollider>();
        box->setSize({0.8f, 1.0f});
        box->setTrigger(true);
        Player* p = o->addComponent<Player>();
        p->setEnabled(false);  // its own movement and death tests are not under test here
        p->isChoose = acting;
        if (acting) gc->playerSelected = o;
        return o;
    }

    /// Static ground tagged "Map" on layer 8: a box centred at `at`.
    engine::SceneObject* ground(engine::Vec3 at, engine::Vec2 size) {
        engine::SceneObject* o = scene().createObject("Ground");
        o->setTag("Map");
        o->setLayer(8);
        o->transform().setPosition(at);
        o->addComponent<engine::BoxCollider>()->setSize(size);
        return o;
    }

    /// The playing field: a disabled box tagged "Map_Front" from (-10, -5) to (10, 5).
    engine::SceneObject* mapFront() {
        engine::SceneObject* o = scene().createObject("Map_Front");
        o->setTag("Map_Front");
        o->transform().setLocalScale({2, 1, 1});
        auto* box = o->addComponent<engine::BoxCollider>();
        box->setSize({10, 10});
        box->setEnabled(false);
        return o;
    }

    /// Live (not pending destruction) objects with this name, or copies of a template of it.
    std::vector<engine::SceneObject*> named(const std::string& name) {
        std::vector<engine::SceneObject*> out;
        for (engine::SceneObject* o : scene().allObjects())
            if (o && !o->destroyPending() && (o->name() == name || o->name() == name + "(Clone)")) out.push_back(o);
        return out;
    }
    std::vector<engine::SceneObject*> tagged(const std::string& tag) {
        std::vector<engine::SceneObject*> out;
        for (engine::SceneObject* o : scene().findObjectsWithTag(tag))
            if (!o->destroyPending()) out.push_back(o);
        return out;
    }

    engine::Camera* camera = nullptr;
    VantorGameController* gc = nullptr;
    GameManager* gm = nullptr;
    VantorUIManager* ui = nullptr;
    engine::SceneObject* bar = nullptr;
};
