#pragma once
// Fixture for the computer opponent: an empty running scene with a (disabled, so it never builds a
// match) match controller holding both teams' weapon records, characters made in code, and thin
// terrain walls on layer 8. The random generator is seeded, so every test repeats.
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RegisterRenderTypes.h"
#include "game/GameTypes.h"
#include "game/ai/AIEnemy.h"
#include "game/ai/AutoplayDirector.h"
#include "game/characters/Player.h"
#include "game/match/Setting.h"
#include "game/match/VantorGameController.h"
#include "game/ui/VantorUIManager.h"

class AiFixture : public ::testing::Test {
protected:
    static constexpr int kTerrainMask = 1 << 8;

    void SetUp() override {
        engine::registerPhysicsTypes();
        engine::registerRenderTypes();
        registerGameTypes();
        reset();
        engine::Random::seed(20261224);
        engine::SceneObject* o = scene().createObject("GameController");
        controller = o->addComponent<VantorGameController>();
        // The opponent reads the controller's fields only; a running controller would build a match.
        controller->setEnabled(false);
        controller->level = 1;
        setOpen(controller->listStateGunEnemy, {0, 1, 2});
        setOpen(controller->listStateGunPlayer, {0, 1, 2});
    }

    void TearDown() override { reset(); }

    static void reset() {
        engine::Scene::resetAll();
        engine::FrameLoop::reset();
        engine::Physics::reset();
        Setting::Reset();
        AutoplayDirector::Reset();
        VantorUIManager::AutoplayBothTeams = false;
    }

    static engine::Scene& scene() { return engine::Scene::active(); }

    /// Twelve records with exactly the given slots open.
    static void setOpen(std::vector<Gun>& records, std::initializer_list<int> open) {
        records.clear();
        for (int i = 0; i < 12; ++i) records.emplace_back(i, 1, false);
        for (int s : open) records[static_cast<size_t>(s)].State = true;
    }

    /// A character of a team ("Player" green, "Enemy" blue) on layer 9.
    engine::SceneObject* character(const std::string& name, const std::string& tag, engine::Vec2 at, int health = 100) {
        engine::SceneObject* o = scene().createObject(name);
        o->setTag(tag);
        o->setLayer(9);
        o->transform().setPosition({at.x, at.y, 0.0f});
        o->addComponent<Player>()->Health = health;
        return o;
    }

    /// A character carrying the computer opponent (terrain mask 256).
    AIEnemy* shooter(const std::string& tag = "Enemy", engine::Vec2 at = {0.0f, 0.0f}) {
        engine::SceneObject* o = character("Shooter", tag, at);
        auto* ai = o->addComponent<AIEnemy>();
        ai->collisionMask = engine::LayerMask(kTerrainMask);
        o->getComponent<Player>()->isChoose = true;
        return ai;
    }

    /// A static box of terrain (layer 8) centred at `at`.
    engine::SceneObject* wall(engine::Vec2 at, engine::Vec2 size, int layer = 8) {
        engine::SceneObject* o = scene().createObject("Wall");
        o->setLayer(layer);
        o->transform().setPosition({at.x, at.y, 0.0f});
        o->addComponent<engine::BoxCollider>()->setSize(size);
        return o;
    }

    VantorGameController* controller = nullptr;
};
