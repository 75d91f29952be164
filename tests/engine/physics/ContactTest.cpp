// Contacts: trigger and collision enter, their data, who receives them, and safety when handlers
// destroy things.
#include <cmath>

#include "PhysicsTestSupport.h"

using namespace engine;
using namespace physicstest;

namespace {

// Puts colliders in overlap or on a collision course, attaches recorders to the objects concerned,
// steps the world and then reads which trigger and collision enters each recorder received.
// Recorders have to be attached before the steps, as they hold only what is delivered to them.
// Their lists keep growing through a test, so a later expected size is a total. One test also acts
// on the scene from inside a handler, while contacts are still being delivered.
class ContactTest : public PhysicsTest {
protected:
    // Takes any component, so a collider or a body will do. The recorder goes on that component's
    // own object, which matters when a collider sits on a child of its body.
    ContactRecorder* recorder(Component* c) { return c->object().addComponent<ContactRecorder>(); }
};

struct TriggerCase {
    const char* name;
    bool triggerMoves;   // the trigger sits on a dynamic body (gravity 0)
    bool otherMoves;     // the character-like box sits on a dynamic body (gravity 0)
    // When this is set, otherMoves is not read: the terrain stays static.
    bool otherIsLoop;    // the other is a static polygon (chain loop) enclosing the trigger
    friend void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }
};

class TriggerEnterTest : public ContactTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerEnterTest, OverlapReportsEnterOnceToBothSides) {
    const TriggerCase& tc = GetParam();
    Physics::settings().gravity = {0, 0};
    Collider* other;
    if (tc.otherIsLoop) {
        auto* terrain = object("Terrain")->addComponent<PolygonCollider>();
        terrain->setPoints({{-10, -10}, {10, -10}, {10, 10}, {-10, 10}});
        other = terrain;
    } else {
        other = staticBox("Character", {0, 0}, {1, 2});
        if (tc.otherMoves) other->object().addComponent<RigidBody>();
    }
    // The trigger spans x 0.15 to 0.65 and the character -0.5 to 0.5, so they overlap partly from
    // the start and nothing has to move. Against the terrain it lies far inside the loop and
    // touches no edge.
    auto* trigger = staticBox("Explosion", {0.4f, 0.5f}, {0.5f, 0.5f});
    trigger->setTrigger(true);
    // The body is added after the collider exists, so the collider has to move over to it from its
    // static placement.
    if (tc.triggerMoves) trigger->object().addComponent<RigidBody>();
    ContactRecorder* atOther = recorder(other);
    ContactRecorder* atTrigger = recorder(trigger);

    steps(10);
    // The overlap lasts through all ten steps, so a single entry also shows that staying inside is
    // not reported again.
    ASSERT_EQ(atOther->triggers.size(), 1u) << "the overlapped object hears of the trigger once";
    EXPECT_EQ(atOther->triggers[0].other, trigger) << "naming the trigger as the other collider";
    EXPECT_EQ(atOther->triggers[0].collider, other) << "and its own collider";
    ASSERT_EQ(atTrigger->triggers.size(), 1u) << "the trigger's object hears of it once too";
    EXPECT_EQ(atTrigger->triggers[0].other, other) << "naming the overlapped collider";
    EXPECT_TRUE(atOther->collisions.empty() && atTrigger->collisions.empty()) << "a trigger makes no collision";

    // x = 30 is clear of both the character and the terrain, which ends at 10. The steps before
    // the return let the end of the overlap be noticed, without which coming back would not count
    // as a new enter.
    trigger->object().transform().setPosition({30, 0, 0});
    steps(2);
    trigger->object().transform().setPosition({0.4f, 0.5f, 0});
    steps(2);
    EXPECT_EQ(atOther->triggers.size(), 2u) << "leaving and coming back is a new enter";
}

// Box2D makes no contact between two static bodies, nor for a shape lying inside a chain loop
// without touching it. StaticOnStatic and InsideTerrainLoop therefore pass only if such overlaps
// are found some other way.
INSTANTIATE_TEST_SUITE_P(Bodies, TriggerEnterTest,
                         ::testing::Values(TriggerCase{"StaticOnStatic", false, false, false},
                                           TriggerCase{"MovingTrigger", true, false, false},
                                           TriggerCase{"MovingCharacter", false, true, false},
                                           TriggerCase{"InsideTerrainLoop", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, CollisionEnterCarriesTheRelativeVelocity) {
    Physics::settings().gravity = {0, 0};
    RigidBody* a = dynamicBox("A", {-2, 0}, {1, 1});
    RigidBody* b = dynamicBox("B", {2, 0.2f}, {1, 1});
    a->setVelocity({4, 0});
    b->setVelocity({-2, 0});
    ContactRecorder* ra = recorder(a);
    ContactRecorder* rb = recorder(b);
    steps(60);
    ASSERT_EQ(ra->collisions.size(), 1u) << "one collision enter for A";
    ASSERT_EQ(rb->collisions.size(), 1u) << "one collision enter for B";
    const CollisionContact& ca = ra->collisions[0];
    EXPECT_EQ(ca.other, b->object().getComponent<BoxCollider>()) << "A touched B's collider";
    EXPECT_EQ(ca.body, a) << "A's own body";
    EXPECT_EQ(ca.otherBody, b) << "B's body";
    // B's -2 minus A's 4 gives -6. The velocities have to be taken before the solver changes them,
    // as afterwards the boxes no longer approach each other.
    EXPECT_NEAR(ca.relativeVelocity.x, -6.0f, 1e-3f) << "B's velocity minus A's, before the bodies meet";
    EXPECT_NEAR(ca.relativeVelocity.y, 0.0f, 1e-3f) << "no vertical part";
    EXPECT_NEAR(rb->collisions[0].relativeVelocity.x, 6.0f, 1e-3f) << "seen from B the sign flips";
    EXPECT_NEAR(ca.normal.x, -1.0f, 1e-3f) << "the normal points from B towards A";
    EXPECT_NEAR(rb->collisions[0].normal.x, 1.0f, 1e-3f) << "and from A towards B for B";
    ASSERT_FALSE(ca.points.empty()) << "contact points are given";
    for (Vec2 p : ca.points) {
        // The faces close 3 units at 6 units/s and meet after 0.5 s, at x = -1.5 + 4 * 0.5.
        EXPECT_NEAR(p.x, 0.5f, 0.05f) << "where A's right face met B";
        // A covers y -0.5 to 0.5 and B -0.3 to 0.7. The check allows the whole height of both
        // boxes plus 0.05.
        EXPECT_TRUE(p.y > -0.55f && p.y < 0.75f) << "within the overlap of the faces, got " << p.y;
    }
}

TEST_F(ContactTest, LandingReportsTheImpactSpeed) {
    staticBox("Ground", {0, -1}, {20, 2});
    RigidBody* box = dynamicBox("Box", {0, 2.5f}, {1, 1});
    ContactRecorder* r = recorder(box);
    ContactRecorder* g = recorder(scene().find("Ground")->getComponent<BoxCollider>());
    // The fall takes about 0.64 s, or 32 steps. The rest of the 2 s shows that lying on the ground
    // adds no further enter.
    steps(100);
    ASSERT_EQ(r->collisions.size(), 1u) << "one landing";
    // Falling 2 units: sqrt(2 * 9.81 * 2) = 6.26 units/s, a step's worth of gravity either way.
    EXPECT_NEAR(r->collisions[0].relativeVelocity.y, 6.26f, 0.25f) << "the ground comes up at the impact speed";
    // A collider without a RigidBody counts as standing still, so the relative velocity above is 0
    // minus the box's -6.26.
    EXPECT_EQ(r->collisions[0].otherBody, nullptr) << "the ground has no body";
    ASSERT_EQ(g->collisions.size(), 1u) << "the ground hears of it too";
    EXPECT_NEAR(g->collisions[0].relativeVelocity.y, -6.26f, 0.25f) << "seen from the ground the box comes down";
    EXPECT_NEAR(r->collisions[0].normal.y, 1.0f, 1e-3f) << "the normal points up, towards the box";
}

TEST_F(ContactTest, BodyObjectsHearOfTheirChildrensContacts) {
    Physics::settings().gravity = {0, 0};
    SceneObject* piece = object("Piece", {-2, 0});
    auto* body = piece->addComponent<RigidBody>();
    auto* child = object("Colliders", {0, 0}, piece)->addComponent<PolygonCollider>();
    child->setPoints({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
    // The gap between the faces runs from x = -1.5 to 0.5, so at 5 units/s they meet after 0.4 s,
    // halfway through the 40 steps.
    body->setVelocity({5, 0});
    auto* wall = staticBox("Wall", {1, 0}, {1, 4});
    // The body is on the piece and the collider on its child, so this recorder hears of the
    // contact only if it is passed on to the body's object as well.
    ContactRecorder* atBody = piece->addComponent<ContactRecorder>();
    ContactRecorder* atChild = recorder(child);
    ContactRecorder* atWall = recorder(wall);
    steps(40);
    ASSERT_EQ(atChild->collisions.size(), 1u) << "the collider's own object hears of it";
    ASSERT_EQ(atBody->collisions.size(), 1u) << "the body's object hears of it once too";
    EXPECT_EQ(atBody->collisions[0].collider, child) << "naming the child collider";
    EXPECT_EQ(atBody->collisions[0].body, body) << "and the body it moves with";
    ASSERT_EQ(atWall->collisions.size(), 1u) << "the wall hears of the piece";
    EXPECT_EQ(atWall->collisions[0].other, child) << "as the child collider";
}

TEST_F(ContactTest, RebuildingATouchingColliderIsNoNewEnter) {
    auto* ground = object("Ground")->addComponent<PolygonCollider>();
    ground->setPoints(groundOutline());
    RigidBody* box = dynamicBox("Box", {0.3f, 1.0f}, {1, 1});
    ContactRecorder* r = recorder(box);
    steps(60);
    ASSERT_EQ(r->collisions.size(), 1u) << "the box landed once";
    for (int i = 0; i < 5; ++i) {
        ground->setPoints(groundOutline());
        steps(3);
    }
    EXPECT_EQ(r->collisions.size(), 1u) << "the ground rebuilt under a resting box does not touch it anew";
    box->object().transform().setPosition({0.3f, 2.0f, 0});
    steps(60);
    EXPECT_EQ(r->collisions.size(), 2u) << "lifting the box and letting it land again does";
}

TEST_F(ContactTest, HandlersMayDestroyAndDisableAnything) {
    Physics::settings().gravity = {0, 0};
    // Three boxes hit one wall in the same step.
    auto* wall = staticBox("Wall", {0, 0}, {1, 10});
    std::vector<RigidBody*> boxes;
    for (int i = 0; i < 3; ++i) {
        // The boxes sit at y = -3, 0 and 3, too far apart to touch each other, and all have the
        // same 0.5 units to go to the wall's face. That is what makes them hit in one step.
        RigidBody* b = dynamicBox("Box" + std::to_string(i), {-1.5f, -3.0f + 3.0f * i}, {1, 1});
        b->setVelocity({2, 0});
        boxes.push_back(b);
    }
    ContactRecorder* atWall = recorder(wall);
    int calls = 0;
    RigidBody* first = nullptr;  // whichever box's contact is delivered first
    // The lambda holds this function's locals by reference. It stays valid because the wall is
    // destroyed and all stepping is done before the function returns.
    atWall->onContact = [&](ContactRecorder& self) {
        ++calls;
        if (calls == 1) {
            // Take the other boxes out at once (one disabled, one destroyed), and the wall's
            // object at the end of the frame.
            first = self.collisions.back().otherBody;
            std::vector<RigidBody*> others;
            for (RigidBody* b : boxes)
                if (b != first) others.push_back(b);
            // A failed ASSERT returns only from the lambda, not from the test, but it keeps the
            // indexing below within range.
            ASSERT_EQ(others.size(), 2u);
            others[0]->object().getComponent<BoxCollider>()->setEnabled(false);
            // From here on the boxes list holds a pointer to a destroyed body, so the rest of the
            // test uses only the first box.
            scene().destroyImmediate(&others[1]->object());
            // The handler is running on this very object, so its destruction is put off to the end
            // of the frame rather than done at once.
            scene().destroy(&self.object());
        }
    };
    steps(20);
    EXPECT_EQ(calls, 1) << "contacts of colliders removed by an earlier handler are skipped";
    ASSERT_NE(first, nullptr);
    // Carries out the wall's pending destruction, so that the next steps run without it.
    scene().endOfFrame();
    steps(20);
    EXPECT_EQ(Physics::world().fixtureCount(), 1)
        << "one box's collider is off, another box and the wall are gone: only the first box is left";
    EXPECT_TRUE(first->object().alive()) << "the box that started it all is untouched";
}

TEST_F(ContactTest, ManyShapesOfOneColliderMakeOneEnter) {
    Physics::settings().gravity = {0, 0};
    SceneObject* comb = object("Comb", {0, 0});
    // A kinematic body is not pushed by contacts, so the comb stays in place when the bar hits it.
    comb->addComponent<RigidBody>()->setBodyType(BodyType::Kinematic);
    auto* poly = comb->addComponent<PolygonCollider>();
    // A comb with teeth pointing down: many convex pieces, all touching the bar below at once.
    std::vector<Vec2> pts{{0, 1}, {0, 0}};
    // Each round cuts a notch 0.5 wide and 0.5 deep, from i + 0.5 to i + 1. This leaves nine flat
    // ends at y = 0, the last one reaching from x = 8 to 9.
    for (int i = 0; i < 8; ++i) {
        pts.push_back({i + 0.5f, 0});
        pts.push_back({i + 0.5f, 0.5f});
        pts.push_back({i + 1.0f, 0.5f});
        pts.push_back({i + 1.0f, 0});
    }
    pts.push_back({9, 0});
    pts.push_back({9, 1});
    poly->setPoints(pts);
    RigidBody* bar = dynamicBox("Bar", {4.5f, -1.0f}, {9, 1});
    // The bar's top is at y = -0.5 and spans the comb's full width, so at 2 units/s it reaches all
    // the ends together after 0.25 s, well within the 30 steps.
    bar->setVelocity({0, 2});
    ContactRecorder* r = recorder(bar);
    steps(30);
    EXPECT_GT(poly->fixtureCount(), 4) << "the comb is made of many pieces";
    EXPECT_EQ(r->collisions.size(), 1u) << "touching several pieces of one collider is one enter";
}

}  // namespace
