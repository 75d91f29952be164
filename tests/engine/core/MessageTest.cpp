/*
 * Sends messages by name to objects and hierarchies and checks who receives them, in which order
 * and with what argument. Recorder writes each message it gets to the shared journal, while
 * Listener counts its pings. The tests clear the journal before a send they want to observe, so
 * that creation hooks do not mix with deliveries. Operations described in the type information are
 * called by name as well.
 */
#include "CoreFixture.h"
#include "engine/core/Messages.h"

using namespace engine;
using namespace enginetest;
using Lines = std::vector<std::string>;

namespace {
// The object is already active when the component is added, so the creation hooks log under the
// default label. Callers clear the journal afterwards for that reason.
Recorder* labelled(SceneObject* o, const std::string& label) {
    auto* r = o->addComponent<Recorder>();
    r->Label = label;
    return r;
}
}  // namespace

TEST_F(CoreFixture, HierarchyMessageVisitsObjectThenChildrenFromLastToFirst) {
    SceneObject* root = scene().createObject("Root");
    SceneObject* a = scene().createObject("A", root);
    SceneObject* b = scene().createObject("B", root);
    // Created last but placed under the first child, which separates the order of the hierarchy
    // from the order of creation.
    SceneObject* a1 = scene().createObject("A1", a);
    labelled(root, "root");
    labelled(a, "a");
    labelled(b, "b");
    labelled(a1, "a1");
    Journal::lines().clear();
    sendToHierarchy(root, "Ping");
    // After the root comes the last child b, then a, and a's own child a1 before anything else:
    // each branch is finished before the next begins.
    EXPECT_EQ(Journal::lines(), (Lines{"root.Ping", "b.Ping", "a.Ping", "a1.Ping"}));
}

TEST_F(CoreFixture, ReceiversWithAndWithoutArgument) {
    SceneObject* o = scene().createObject("A");
    labelled(o, "r");
    auto* l = o->addComponent<Listener>();
    Journal::lines().clear();

    // The argument 5 is dropped for both receivers, so the journal line is "r.Ping" with no
    // number.
    o->sendMessage("Ping", 5.0f);
    EXPECT_EQ(l->pings, 1) << "a receiver declared without the argument is called without it";
    EXPECT_EQ(Journal::lines(), (Lines{"r.Ping"}));

    Journal::lines().clear();
    o->sendMessage("Hit", 7.0f);
    const float amount = 9.0f;
    // A pointer to a const float reaches the same receiver as the plain value and is read through,
    // giving "r.Hit 9".
    o->sendMessage("Hit", &amount);
    EXPECT_EQ(Journal::lines(), (Lines{"r.Hit 7", "r.Hit 9"})) << "by value and by pointer";

    Log::Capture log;
    Journal::lines().clear();
    o->sendMessage("Hit", std::string("x"));
    EXPECT_TRUE(Journal::lines().empty()) << "an argument of the wrong type is not delivered";
    EXPECT_TRUE(log.contains(LogLevel::Error, "wrong type"));
}

TEST_F(CoreFixture, MissingReceiversSkippedOrReported) {
    SceneObject* o = scene().createObject("A");
    o->addComponent<Listener>();
    Log::Capture log;
    o->sendMessage("Nobody", {}, SendOptions::DontRequireReceiver);
    EXPECT_EQ(log.count(LogLevel::Error), 0) << "skipped silently";
    o->sendMessage("Nobody", {}, SendOptions::RequireReceiver);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Nobody")) << "reported when a receiver is required";
}

TEST_F(CoreFixture, DisabledComponentsReceiveInactiveObjectsDoNot) {
    SceneObject* o = scene().createObject("A");
    auto* l = o->addComponent<Listener>();
    // Disabling stops ticks but not messages. Only the active state of the object decides whether
    // it receives anything.
    l->setEnabled(false);
    o->sendMessage("Ping");
    EXPECT_EQ(l->pings, 1) << "disabled components still receive messages";
    o->setActive(false);
    o->sendMessage("Ping");
    EXPECT_EQ(l->pings, 1) << "an inactive object receives nothing";
}

TEST_F(CoreFixture, OperationsAreCallableByName) {
    SceneObject* o = scene().createObject("A");
    auto* r = o->addComponent<Recorder>();
    const MethodInfo* m = r->typeInfo()->method("Add");
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isOperation);
    EXPECT_TRUE(m->takesArgument);
    EXPECT_EQ(m->argumentType, std::type_index(typeid(int)));
    // The argument has to be an int, as the check on argumentType above shows. Count starts at 3,
    // so adding 4 gives 7.
    EXPECT_TRUE(m->call(*r, 4));
    EXPECT_EQ(r->Count, 7) << "3 + 4";
}
