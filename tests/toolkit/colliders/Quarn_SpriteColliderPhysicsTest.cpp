// Sprite colliders in a running physics world: a body resting on a destructible sprite falls
// through a hole stamped under it, and rays pass the hole in the frame of the stamp.
#include <string>
#include <vector>

#include "SpriteColliderTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"

namespace collider_test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kPixelsPerUnit = 32.0f;

// 256 x 128 alpha pixels, solid below row 64: 8 x 4 units with the ground's top at y = 2.
AlphaImage GroundBand() {
    AlphaImage image(256, 128);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x) image.Set(x, y, 255);
    return image;
}

// A dynamic half-unit box above the ground at x = 4.
engine::SceneObject* DropBox() {
    engine::SceneObject* box = ActiveScene().createObject("Box");
    box->transform().setPosition({4.0f, 3.0f, 0.0f});
    box->addComponent<engine::RigidBody>();
    box->addComponent<engine::BoxCollider>()->setSize({0.5f, 0.5f});
    return box;
}

// An opaque square stamp texture.
engine::Texture* SolidStamp() {
    engine::Texture* stamp = engine::Texture::create(8, 8, engine::TextureFormat::Alpha8);
    stamp->fill(engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    return stamp;
}

void RunFrames(int count) {
    for (int i = 0; i < count; ++i) engine::FrameLoop::runFrame(kFrame);
}

template <class C>
void CheckBoxFallsThroughAStampedHole() {
    ResetWorld();
    engine::Physics::install();
    const std::string kind = std::is_same_v<C, Quarn_PolygonSpriteCollider> ? "polygon" : "edge";
    auto terrain = MakeTerrain<C>(GroundBand(), Placement{kPixelsPerUnit, {0.0f, 0.0f}, {0.0f, 0.0f}});
    engine::SceneObject* box = DropBox();

    RunFrames(90);
    const float resting = box->transform().position().y;
    EXPECT_NEAR(resting, 2.25f, 0.05f) << "expected the box to rest on the ground's top, " << kind;

    // A hole 1.5 units wide through the whole band, centred under the box.
    Quarn_Destructible::StampAll(engine::Vec2(4.0f, 1.0f), engine::Vec2(1.5f, 3.0f), 0.0f,
                                 SolidStamp(), 1.0f);
    EXPECT_EQ(terrain.sprite->FastGetAlpha(128, 10), 0) << "expected the stamp to clear the pixels under the box";
    // Beside the box but inside the hole: the ray meets nothing, before any further physics step.
    const engine::RayHit inHole = engine::Physics::castRay({4.6f, 5.0f}, {0.0f, -1.0f}, 10.0f);
    EXPECT_FALSE(inHole) << "expected a ray through the hole to pass at once, " << kind;
    const engine::RayHit beside = engine::Physics::castRay({6.0f, 5.0f}, {0.0f, -1.0f}, 10.0f);
    ASSERT_TRUE(beside) << "expected a ray beside the hole to hit the ground, " << kind;
    EXPECT_NEAR(beside.point.y, 2.0f, 0.05f) << "expected the ground's top beside the hole, " << kind;

    RunFrames(90);
    EXPECT_LT(box->transform().position().y, -0.5f) << "expected the box to fall through the hole, " << kind;
}

// The frame loop steps the physics world through the hook the physics layer installs.
TEST_F(SpriteColliderTest, BoxFallsThroughAHoleStampedUnderIt) {
    CheckBoxFallsThroughAStampedHole<Quarn_PolygonSpriteCollider>();
    CheckBoxFallsThroughAStampedHole<Quarn_EdgeSpriteCollider>();
}

}  // namespace
}  // namespace collider_test
