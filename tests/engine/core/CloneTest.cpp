/*
 * Copies object hierarchies with Scene::clone and compares the copy with its source. References
 * between copied objects must lead to the copies, while references leading out of the hierarchy
 * stay as they were. Field values, tag and layer are carried over, but unsaved working state is
 * not. The journal written by the Recorder hooks shows when those hooks run in relation to the
 * copying.
 */
#include "CoreFixture.h"

using namespace engine;
using namespace enginetest;

TEST_F(CoreFixture, CloneRemapsInternalReferencesAndKeepsExternalOnes) {
    SceneObject* outside = scene().createObject("Outside");
    SceneObject* root = scene().createObject("Root");
    SceneObject* child = scene().createObject("Child", root);
    auto* rootRec = root->addComponent<Recorder>();
    auto* childRec = child->addComponent<Recorder>();
    // The references cross in both directions, parent to child and child to parent, so remapping
    // cannot work in a single pass that only knows the objects copied so far.
    rootRec->Target = Ref<SceneObject>(child);
    rootRec->Peer = Ref<Recorder>(childRec);
    childRec->Target = Ref<SceneObject>(outside);
    childRec->Peer = Ref<Recorder>(rootRec);

    SceneObject* copy = scene().clone(*root);
    ASSERT_NE(copy, nullptr);
    SceneObject* copyChild = copy->findChild("Child");
    ASSERT_NE(copyChild, nullptr);
    auto* cRoot = copy->getComponent<Recorder>();
    auto* cChild = copyChild->getComponent<Recorder>();
    EXPECT_EQ(cRoot->Target.get(), copyChild) << "reference into the copied hierarchy points at the copy";
    EXPECT_EQ(cRoot->Peer.get(), cChild) << "component reference remapped too";
    EXPECT_EQ(cChild->Target.get(), outside) << "reference outside the copy is kept";
    EXPECT_EQ(cChild->Peer.get(), cRoot);
    EXPECT_EQ(rootRec->Target.get(), child) << "the source is unchanged";
}

TEST_F(CoreFixture, CloneCopiesSavedFieldsOnlyAndRunsHooksDuringTheCall) {
    SceneObject* src = scene().createObject("Src");
    src->setTag("Enemy");
    src->setLayer(5);
    src->transform().setLocalPosition({1, 2, 0});
    auto* r = src->addComponent<Recorder>();
    r->Label = "copy";
    r->Count = 42;
    r->Numbers = {1, 2, 3};
    // This field is not among the saved ones, so the value 99 must not reach the copy.
    r->working = 99;
    // Adding the Recorder to an active object has already written hook lines, so they are dropped
    // to leave only those from the clone.
    Journal::lines().clear();

    // The position given here replaces the source's own (1, 2, 0), so the copy ends up at x = 5.
    SceneObject* c = scene().clone(*src, Vec3(5, 6, 0), rotationZ(0));
    auto* cr = c->getComponent<Recorder>();
    EXPECT_EQ(cr->Count, 42) << "saved field copied";
    EXPECT_EQ(cr->Numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(cr->working, 0) << "working state starts at its construction default";
    EXPECT_EQ(c->tag(), "Enemy");
    EXPECT_EQ(c->layer(), 5);
    EXPECT_EQ(c->name(), "Src(Clone)");
    EXPECT_NEAR(c->transform().position().x, 5, 1e-6);
    // The lines begin with "copy", not with the default label "r", which proves that the Label
    // field was set before the hooks ran.
    EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"copy.created", "copy.enabled"}))
        << "created and enabled run during the call, with saved fields already set";
}

TEST_F(CoreFixture, CloneOfDisabledComponentStaysDisabled) {
    SceneObject* src = scene().createObject("Src");
    auto* r = src->addComponent<Recorder>();
    r->setEnabled(false);
    SceneObject* c = scene().clone(*src);
    EXPECT_FALSE(c->getComponent<Recorder>()->enabled());
    EXPECT_FALSE(c->getComponent<Recorder>()->activeAndEnabled());
}

TEST_F(CoreFixture, CloneLeavesOutWhatIsBeingDestroyed) {
    SceneObject* src = scene().createObject("Src");
    SceneObject* doomedChild = scene().createObject("Doomed", src);
    scene().createObject("Kept", src);
    auto* doomedComponent = src->addComponent<Listener>();
    src->addComponent<Recorder>();
    // destroy only marks its target. With no end of frame before the clone, both doomed parts
    // still exist and have to be skipped on purpose.
    scene().destroy(doomedChild);
    scene().destroy(doomedComponent);
    SceneObject* c = scene().clone(*src);
    EXPECT_EQ(c->getComponent<Listener>(), nullptr) << "a component pending destruction is not copied";
    EXPECT_NE(c->getComponent<Recorder>(), nullptr);
    EXPECT_EQ(c->findChild("Doomed"), nullptr) << "a child pending destruction is not copied";
    EXPECT_NE(c->findChild("Kept"), nullptr);
}
