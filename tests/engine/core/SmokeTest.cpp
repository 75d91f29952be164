/*
 * Takes one component from creation through a single tick to destruction, and checks its hooks in
 * exact order.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/core/FrameLoop.h"

using namespace engine;
using namespace enginetest;

TEST(Smoke, CreateTickDestroy) {
    registerTestTypes();
    Scene::resetAll();
    // The journal is static, so lines left by another test in this process would break the
    // comparison at the end.
    Journal::lines().clear();
    Scene& s = Scene::active();
    SceneObject* o = s.createObject("A");
    auto* r = o->addComponent<Recorder>();
    FrameLoop::runFrame(1.0f / 60);
    EXPECT_EQ(r->ticks, 1);
    Ref<Recorder> ref(r);
    s.destroy(o);
    EXPECT_TRUE(ref) << "still there before the end of frame";
    FrameLoop::runFrame(1.0f / 60);
    EXPECT_FALSE(ref) << "gone after the end of frame";
    std::vector<std::string> expect{"r.created", "r.enabled", "r.start", "r.disabled", "r.destroyed"};
    EXPECT_EQ(Journal::lines(), expect);
}
