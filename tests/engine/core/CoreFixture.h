#pragma once
// Resets the running scene, the template store, time and the test journal around each test.
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"

namespace enginetest {

class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        registerTestTypes();
        engine::Scene::resetAll();
        engine::FrameLoop::reset();
        Journal::lines().clear();
    }
    void TearDown() override {
        engine::Scene::resetAll();
        engine::FrameLoop::reset();
        Journal::lines().clear();
    }
    engine::Scene& scene() { return engine::Scene::active(); }
    static void frame(float seconds = 1.0f / 60) { engine::FrameLoop::runFrame(seconds); }
    static void frames(int n, float seconds = 1.0f / 60) {
        for (int i = 0; i < n; ++i) frame(seconds);
    }
};

}  // namespace enginetest
