// A falling destructible plank sliced in two: each half becomes an object of its own with its own
// body and colliders, keeps falling with the plank's motion, weighs what it holds, and lands
// beside the other on the ground.
#include <string>
#include <vector>

#include "PieceFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Bounds2.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "toolkit/colliders/Quarn_PolygonSpriteCollider.h"
#include "toolkit/colliders/ToolkitColliderTypes.h"
#include "toolkit/splitting/Quarn_DynamicMass.h"
#include "toolkit/splitting/Quarn_ImpartVelocity.h"

using namespace splittest;

namespace {

// Turns pixel sizes into world units: 64 pixels make 8 units, 8 pixels make 1.
constexpr float kPixelsPerUnit = 8.0f;

class PlankSliceTest : public PieceFixture {
protected:
    /// World bounds of every collider a piece carries.
    static engine::Bounds2 ColliderBounds(const Quarn_Destructible* piece) {
        // With no live collider to add, the bounds do not become valid, so the caller has to check
        // valid before it compares edges.
        engine::Bounds2 bounds;
        // Children are searched too. A collider whose destruction is pending can still be listed,
        // and counting it would stretch the box beyond what the piece now carries.
        for (engine::Collider* c : piece->object().getComponentsInChildren<engine::Collider>())
            if (!c->destroyPending()) bounds.add(c->bounds());
        return bounds;
    }
};

}  // namespace

TEST_F(PlankSliceTest, BothHalvesOfASlicedPlankFallAsSeparateBodies) {
    registerToolkitColliderTypes();
    engine::Physics::install();
    engine::SceneObject* ground = scene().createObject("Ground");
    // Centred half a unit down with a height of 1, the ground has its top at y = 0, the level the
    // landing checks compare with.
    ground->transform().setPosition({0.0f, -0.5f, 0.0f});
    ground->addComponent<engine::BoxCollider>()->setSize({40.0f, 1.0f});

    // 64 x 8 pixels at 8 pixels per unit: a plank 8 units long and 1 thick, from x = -4 to 4.
    Quarn_DestructibleSprite* plank = MakeSprite(Boxes(64, 8, {{0, 0, 64, 8}}), "Plank", kPixelsPerUnit);
    plank->object().transform().setPosition({-4.0f, 6.0f, 0.0f});
    auto* body = plank->object().addComponent<engine::RigidBody>();
    plank->object().addComponent<Quarn_PolygonSpriteCollider>();
    plank->object().addComponent<Quarn_Splittable>();
    plank->object().addComponent<Quarn_ImpartVelocity>();
    plank->object().addComponent<Quarn_DynamicMass>();

    frames(12);
    // Copied before the cut, while the plank is moving. The speed has to be well away from zero,
    // or a half whose body started from rest could pass the velocity check after the slice.
    const engine::Vec2 fallingAt = body->velocity();
    ASSERT_LT(fallingAt.y, -1.0f) << "the plank falls before the cut";
    EXPECT_FLOAT_EQ(body->mass(), 5.12f) << "512 solid pixels at 0.01 each";

    const float height = plank->object().transform().position().y;
    // Placed from the current height, since the plank has already fallen: the line runs along x =
    // 0 from 3 units above to 3 units below the plank's position, right through its thickness of
    // 1.
    Quarn_Destructible::SliceAll({0.0f, height + 3.0f}, {0.0f, height - 3.0f}, 0.5f, SolidStamp(), 1.0f);
    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u) << "the slice leaves two pieces";
    // AlphaX is the column where a piece's pixels start in the plank's image, so 0 marks the left
    // half whatever order Pieces() returns.
    Quarn_Destructible* left = pieces[0]->AlphaX() == 0 ? pieces[0] : pieces[1];
    Quarn_Destructible* right = left == pieces[0] ? pieces[1] : pieces[0];
    EXPECT_EQ(left, plank) << "the existing plank keeps the left half, found first";
    ASSERT_GT(right->AlphaX(), 0) << "the clone holds the right half";

    engine::RigidBody* bodies[2] = {left->getComponent<engine::RigidBody>(), right->getComponent<engine::RigidBody>()};
    ASSERT_NE(bodies[0], nullptr) << "the left half has a body";
    ASSERT_NE(bodies[1], nullptr) << "the right half has a body";
    EXPECT_NE(bodies[0], bodies[1]) << "each half its own body";
    for (engine::RigidBody* b : bodies) {
        // The plank fell faster than 1 unit per second, so a body starting from rest would miss
        // the tolerance of 0.2 by far.
        EXPECT_NEAR(b->velocity().y, fallingAt.y, 0.2f) << b->object().name() << ": falls on as the plank fell";
    }

    frames(3);
    const engine::Bounds2 leftAir = ColliderBounds(left), rightAir = ColliderBounds(right);
    ASSERT_TRUE(leftAir.valid && rightAir.valid) << "both halves carry colliders";
    EXPECT_LT(leftAir.max.x, rightAir.min.x) << "the halves' colliders are apart across the cut";
    EXPECT_NE(left->getComponentInChildren<engine::Collider>()->attachedBody(),
              right->getComponentInChildren<engine::Collider>()->attachedBody())
        << "each half's colliders move with its own body";
    for (int k = 0; k < 2; ++k) {
        Quarn_Destructible* piece = k == 0 ? left : right;
        // A half that kept the whole plank's 5.12 would fail here: with fewer than 256 pixels its
        // mass has to stay below 2.56.
        EXPECT_NEAR(bodies[k]->mass(), 0.01f * static_cast<float>(piece->SolidPixelCount()), 1e-4f)
            << piece->object().name() << ": weighs its own pixels";
        EXPECT_LT(piece->SolidPixelCount(), 256) << piece->object().name() << ": at most half the plank";
    }

    frames(150);
    const engine::Bounds2 leftDown = ColliderBounds(left), rightDown = ColliderBounds(right);
    EXPECT_NEAR(leftDown.min.y, 0.0f, 0.1f) << "the left half lies on the ground";
    EXPECT_NEAR(rightDown.min.y, 0.0f, 0.1f) << "the right half lies on the ground";
    EXPECT_LT(leftDown.max.x, rightDown.min.x) << "side by side, still apart";
    // The outer edges are the plank's own ends, at x = -4 and 4, so a half pushed sideways on its
    // way down would show here.
    EXPECT_NEAR(leftDown.min.x, -4.0f, 0.3f) << "the left half landed below where it was cut";
    EXPECT_NEAR(rightDown.max.x, 4.0f, 0.3f) << "the right half landed below where it was cut";
    for (engine::RigidBody* b : bodies)
        EXPECT_NEAR(glm::length(b->velocity()), 0.0f, 0.05f) << b->object().name() << ": at rest";
}
