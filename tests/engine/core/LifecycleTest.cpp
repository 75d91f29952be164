/*
 * Drives objects and components through creation, activation, ticking, reparenting and
 * destruction, and checks the order of the hooks through the lines that Recorder writes to the
 * shared journal. Creation hooks run at once when the object is active, the start hook waits for a
 * frame, and destruction is only marked until the end of the frame. Some tests call frame() for a
 * whole frame, others call endOfFrame() to run the destruction step alone. Look-ups and transforms
 * under a changing parent are covered as well.
 */
#include "CoreFixture.h"

using namespace engine;
using namespace enginetest;
using Lines = std::vector<std::string>;

namespace {
Recorder* addRecorder(SceneObject* o, const std::string& label) {
    // The label is set after OnCreated has run for an active object, so create inactive first.
    const bool wasActive = o->activeSelf();
    o->setActive(false);
    auto* r = o->addComponent<Recorder>();
    r->Label = label;
    // For an object that was active, this call runs the created and enabled hooks, now with the
    // label in place. For an inactive one it changes nothing and the hooks stay pending.
    o->setActive(wasActive);
    return r;
}
}  // namespace

TEST_F(CoreFixture, HooksRunInLifecycleOrderAcrossFrames) {
    SceneObject* o = scene().createObject("A");
    Recorder* r = addRecorder(o, "a");
    EXPECT_EQ(Journal::lines(), (Lines{"a.created", "a.enabled"})) << "created and enabled during the add";
    EXPECT_FALSE(r->started()) << "the first-tick hook waits for the next frame";
    frame();
    EXPECT_EQ(r->ticks, 1) << "one frame tick after the first frame";
    EXPECT_TRUE(r->started());
    r->setEnabled(false);
    frame();
    EXPECT_EQ(r->ticks, 1) << "a disabled component does not tick";
    // Enabling again logs "a.enabled" but no second "a.start", since the start hook runs once in a
    // component's life.
    r->setEnabled(true);
    // The component is enabled when its object goes, so the journal must show "a.disabled" before
    // "a.destroyed".
    scene().destroy(o);
    frame();
    EXPECT_EQ(Journal::lines(),
              (Lines{"a.created", "a.enabled", "a.start", "a.disabled", "a.enabled", "a.disabled", "a.destroyed"}));
}

TEST_F(CoreFixture, InactiveObjectDefersCreationUntilActivated) {
    SceneObject* parent = scene().createObject("P");
    SceneObject* child = scene().createObject("C", parent);
    // The child's own active flag is untouched. It counts as inactive only because an object above
    // it is.
    parent->setActive(false);
    child->addComponent<Recorder>();
    EXPECT_TRUE(Journal::lines().empty()) << "no hooks while the parent is inactive";
    EXPECT_FALSE(child->activeInHierarchy());
    parent->setActive(true);
    EXPECT_EQ(Journal::lines(), (Lines{"r.created", "r.enabled"}));
    parent->setActive(false);
    EXPECT_EQ(Journal::lines().back(), "r.disabled") << "deactivating a parent disables components below";
}

TEST_F(CoreFixture, RefIsEmptyOnlyAfterEndOfFrameDestruction) {
    SceneObject* o = scene().createObject("A");
    auto* r = o->addComponent<Recorder>();
    // The references must still test true after destroy() and turn empty once the objects are
    // really freed.
    Ref<SceneObject> objRef(o);
    Ref<Recorder> compRef(r);
    scene().destroy(o);
    EXPECT_TRUE(objRef) << "the object stays valid until the end of the frame";
    EXPECT_TRUE(compRef);
    EXPECT_TRUE(o->destroyPending());
    EXPECT_EQ(scene().find("A"), nullptr) << "look-ups skip objects that are being destroyed";
    // Runs the destruction step without a tick, so nothing else can be the cause of the references
    // becoming empty.
    scene().endOfFrame();
    EXPECT_FALSE(objRef) << "empty after the end of the frame";
    EXPECT_FALSE(compRef) << "components go with their object";
    EXPECT_EQ(objRef.get(), nullptr);
}

TEST_F(CoreFixture, DestroyingOneComponentKeepsTheObject) {
    SceneObject* o = scene().createObject("A");
    auto* r = o->addComponent<Recorder>();
    auto* l = o->addComponent<Listener>();
    Ref<Recorder> rr(r);
    scene().destroy(r);
    // The look-up leaves the component out as soon as it is marked, although it is not freed
    // before the end of the frame.
    EXPECT_EQ(o->getComponent<Recorder>(), nullptr) << "a component being destroyed is no longer found";
    scene().endOfFrame();
    EXPECT_FALSE(rr);
    EXPECT_EQ(o->components().size(), 1u);
    EXPECT_EQ(o->getComponent<Listener>(), l);
    EXPECT_EQ(Journal::lines().back(), "r.destroyed");
}

TEST_F(CoreFixture, DestroyInsideDestroyHookIsHandledInTheSameFrame) {
    // Its destroy hook marks another object while the end of the frame is already destroying
    // things. The step must therefore go on until no marked object is left, or b would outlive
    // this frame.
    struct Chain : Component {
        Ref<SceneObject> next;
        void OnDestroyed() override {
            if (next) scene().destroy(next.get());
        }
    };
    SceneObject* a = scene().createObject("A");
    SceneObject* b = scene().createObject("B");
    a->addComponent<Chain>()->next = Ref<SceneObject>(b);
    Ref<SceneObject> rb(b);
    scene().destroy(a);
    scene().endOfFrame();
    EXPECT_FALSE(rb) << "an object destroyed by a destroy hook goes in the same end of frame";
}

TEST_F(CoreFixture, ComponentsCreatedDuringTickStartNextFrame) {
    struct Spawner : Component {
        Recorder* made = nullptr;
        void OnTick() override {
            // The check keeps the Spawner to a single Recorder. Without it, each tick would add
            // another and move the pointer to the newest one.
            if (!made) made = object().addComponent<Recorder>();
        }
    };
    SceneObject* o = scene().createObject("A");
    auto* s = o->addComponent<Spawner>();
    // The Recorder is added in the middle of this frame's ticks. It must wait for the next frame,
    // where it is started first and then ticked once.
    frame();
    ASSERT_NE(s->made, nullptr);
    EXPECT_EQ(s->made->ticks, 0) << "not ticked in the frame it was made";
    EXPECT_FALSE(s->made->started());
    frame();
    EXPECT_TRUE(s->made->started());
    EXPECT_EQ(s->made->ticks, 1);
}

TEST_F(CoreFixture, TransformReparentingKeepsWorldOrLocal) {
    SceneObject* p = scene().createObject("P");
    p->transform().setLocalPosition({10, 0, 0});
    p->transform().setLocalScale({2, 2, 1});
    p->transform().setLocalRotation(rotationZ(90));
    SceneObject* a = scene().createObject("A");
    a->transform().setLocalPosition({1, 1, 0});
    // With true the world position (1, 1) is kept and the local one is recomputed. Undoing the
    // offset gives (-9, 1), undoing the 90° turn gives (1, 9), and halving gives a local position
    // of (0.5, 4.5).
    a->setParent(p, true);
    const Vec3 w = a->transform().position();
    EXPECT_NEAR(w.x, 1, 1e-5) << "world position kept";
    EXPECT_NEAR(w.y, 1, 1e-5);
    SceneObject* b = scene().createObject("B");
    b->transform().setLocalPosition({1, 0, 0});
    // With false the local position (1, 0) stays and the world position follows: scaled to (2, 0),
    // turned to (0, 2), then moved to (10, 2).
    b->setParent(p, false);
    const Vec3 wb = b->transform().position();
    EXPECT_NEAR(wb.x, 10, 1e-5) << "local kept: (1,0) scaled by 2 and turned 90° from (10,0)";
    EXPECT_NEAR(wb.y, 2, 1e-5);
    // Only the parent is moved after this, so a higher count on b can come only from the change
    // above it.
    const auto before = b->transform().changeCount();
    p->transform().setLocalPosition({0, 0, 0});
    EXPECT_GT(b->transform().changeCount(), before) << "a parent's move counts as a change of the child";
}

TEST_F(CoreFixture, ReparentingIntoOwnSubtreeIsRefused) {
    SceneObject* a = scene().createObject("A");
    SceneObject* b = scene().createObject("B", a);
    Log::Capture log;
    // b is already a child of a, so accepting this would close a loop with no root. The call must
    // leave a where it was and log an error.
    a->setParent(b);
    EXPECT_EQ(a->parent(), nullptr) << "refused";
    EXPECT_TRUE(log.contains(LogLevel::Error, "inside"));
}

TEST_F(CoreFixture, LookupsByTagNamePathAndType) {
    SceneObject* a = scene().createObject("MusicButton");
    SceneObject* b = scene().createObject("Button", a);
    SceneObject* c = scene().createObject("Other");
    a->setTag("Player");
    c->setTag("Player");
    b->addComponent<Listener>();
    // A slash makes the text a path of names from parent to child.
    EXPECT_EQ(scene().find("MusicButton/Button"), b);
    // A plain name also finds nested objects and must match in full: "MusicButton" was created
    // earlier and ends in "Button", but is not the result.
    EXPECT_EQ(scene().find("Button"), b);
    EXPECT_EQ(scene().find("MusicButton/Missing"), nullptr);
    EXPECT_EQ(scene().findObjectsWithTag("Player"), (std::vector<SceneObject*>{a, c})) << "creation order";
    c->setActive(false);
    EXPECT_EQ(scene().findObjectsWithTag("Player"), (std::vector<SceneObject*>{a})) << "inactive objects are skipped";
    // The Listener sits on the child b, so a search from a has to go down the hierarchy to reach
    // it.
    EXPECT_NE(a->getComponentInChildren<Listener>(), nullptr);
    EXPECT_EQ(b->getComponentUpwards<Recorder>(), nullptr);
    EXPECT_EQ(scene().findComponents<Listener>().size(), 1u);
    EXPECT_EQ(a->getComponent("Listener"), nullptr) << "by name on the object itself only";
    EXPECT_NE(b->getComponent("Listener"), nullptr);
}

TEST_F(CoreFixture, DestroyingAChildAndItsParentInOneFrameIsSafe) {
    SceneObject* parent = scene().createObject("P");
    SceneObject* child = scene().createObject("C", parent);
    child->addComponent<Recorder>();
    Ref<SceneObject> rc(child);
    // Both objects are marked separately, but freeing the parent already takes the child with it.
    scene().destroy(parent);  // frees the child with it...
    scene().destroy(child);   // ...which is listed as well
    scene().endOfFrame();
    EXPECT_FALSE(rc) << "both gone, and the second entry is skipped rather than read after freeing";
    EXPECT_EQ(std::count(Journal::lines().begin(), Journal::lines().end(), "r.destroyed"), 1)
        << "destroyed once";
}
