// The sprite collider components on a scene object: the placed "Colliders" child, enabling and
// disabling, collider settings, deferred rebuilds, clones, and the traced single collider.
#include <string>
#include <vector>

#include "SpriteColliderTestSupport.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace collider_test {
namespace {

// A solid ground band over the lower half, with one empty pocket at pixel (30..39, 10..19).
AlphaImage Ground(int width, int height) {
    // The pocket is a closed hole only if ground surrounds it, so the image must be more than 40
    // pixels wide and at least 42 high. At 200 x 100 the solid rows are 0 to 49.
    AlphaImage image(width, height);
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width; ++x) image.Set(x, y, 255);
    for (int y = 10; y < 20; ++y)
        for (int x = 30; x < 40; ++x) image.Set(x, y, 0);
    return image;
}

// Labels failure messages. Everything but the polygon component counts as "edge", so this is not
// meant for the traced single collider.
template <class C>
const char* KindName() {
    return std::is_same_v<C, Quarn_PolygonSpriteCollider> ? "polygon" : "edge";
}

// World position of the centre of alpha pixel (x, y) of a terrain.
template <class C>
Vec2 PixelCentre(const Terrain<C>& t, int x, int y) {
    // Goes from pixel to sprite space by scale and offset, then to the world through the object's
    // transform. The added 0.5 aims at the pixel's middle, away from the outlines that run along
    // pixel borders.
    const engine::Vec3 local = t.sprite->CalculateAlphaTexOffset() +
                               t.sprite->CalculateAlphaTexScale() * engine::Vec3(x + 0.5f, y + 0.5f, 0.0f);
    const engine::Vec3 world = t.object->transform().transformPoint(engine::Vec3(local.x, local.y, 0.0f));
    return {world.x, world.y};
}

// Checks the child's placement by its numbers first, then by physics queries at known pixels, and
// last that a repeated update writes nothing.
TEST_F(SpriteColliderTest, ChildMapsAlphaPixelsOntoTheSprite) {
    // 200 x 100 sprite pixels at 100 per unit, pivot at the centre, object moved and scaled.
    const Placement placement{100.0f, {0.5f, 0.5f}, {3.0f, -2.0f}};
    auto t = MakeTerrain<Quarn_PolygonSpriteCollider>(Ground(200, 100), placement);
    // The object's own scale must not show up in the child's local values below, because the
    // parent transform already applies it.
    t.object->transform().setLocalScale({2.0f, 2.0f, 1.0f});
    t.colliders->RebuildAllColliders();

    engine::SceneObject* child = t.colliders->Child();
    ASSERT_NE(child, nullptr) << "expected the child to exist after the creation-time build";
    EXPECT_EQ(child->name(), "Colliders") << "expected the child's name";
    EXPECT_EQ(child->parent(), t.object) << "expected the child under the sprite's object";
    const engine::Vec3 scale = child->transform().localScale();
    const engine::Vec3 offset = child->transform().localPosition();
    // At 100 pixels per unit one pixel is 1 / 100 = 0.01 units. With the pivot in the middle, the
    // 2 x 1 unit sprite starts at (-1, -0.5).
    EXPECT_FLOAT_EQ(scale.x, 0.01f) << "expected one alpha pixel to be a hundredth of a unit wide";
    EXPECT_FLOAT_EQ(scale.y, 0.01f) << "expected one alpha pixel to be a hundredth of a unit tall";
    EXPECT_FLOAT_EQ(offset.x, -1.0f) << "expected the alpha corner at the sprite's left edge";
    EXPECT_FLOAT_EQ(offset.y, -0.5f) << "expected the alpha corner at the sprite's bottom edge";

    // The placed outlines answer point queries where the alpha data is solid.
    struct Probe {
        int x, y;
        bool solid;
    };
    // The solid rows end at 49. (35, 15) lies in the pocket, and (63, 49) and (64, 50) lie on
    // either side of both the ground's top and the border between two blocks of 64 columns.
    for (const Probe& p : std::vector<Probe>{{5, 5, true}, {150, 40, true}, {35, 15, false}, {100, 80, false},
                                             {63, 49, true}, {64, 50, false}}) {
        const Vec2 at = PixelCentre(t, p.x, p.y);
        EXPECT_EQ(engine::Physics::overlapPoint(at) != nullptr, p.solid)
            << "expected pixel (" << p.x << ", " << p.y << ") to be " << (p.solid ? "solid" : "empty")
            << " for physics queries";
    }

    // The child takes the object's layer and tag, so that layer masks and tag tests meet it.
    t.object->setLayer(9);
    t.object->setTag("Map");
    // Layer and tag are expected on the child after a frame has run, with no rebuild requested.
    engine::FrameLoop::runFrame(1.0f / 60);
    EXPECT_EQ(child->layer(), 9) << "expected the child on the object's layer";
    EXPECT_EQ(child->tag(), "Map") << "expected the child to carry the object's tag";
    // The ray starts in the empty part: pixel row 80 is at world y = (0.805 - 0.5) * 2 - 2 =
    // -1.39, and the ground's top is at y = -2, well within the 5 units.
    EXPECT_TRUE(engine::Physics::castRay(PixelCentre(t, 5, 80), {0.0f, -1.0f}, 5.0f, engine::LayerMask::only(9)))
        << "expected a ray against the object's layer to meet its colliders";

    // Nothing is written when the placement already agrees.
    const std::uint32_t changes = child->transform().changeCount();
    engine::FrameLoop::runFrame(1.0f / 60);
    // Both ways of updating are covered, the frame tick and a partial rebuild. Either one writing
    // equal values again would still raise the change count.
    t.colliders->RebuildColliders(0, 10, 0, 10);
    EXPECT_EQ(child->transform().changeCount(), changes) << "expected the child's placement left untouched";
}

// Checks the effect twice, on the collider objects and with a ray, and runs no frame in between,
// so disabling and enabling must act at once.
template <class C>
void CheckDisablingHidesTheChild() {
    // The terrain of the previous component kind stands in the same place and would still stop the
    // ray.
    ResetWorld();
    auto t = MakeTerrain<C>(Ground(128, 64), Placement{});
    engine::SceneObject* child = t.colliders->Child();
    ASSERT_NE(child, nullptr) << "expected the child, " << KindName<C>();
    // A ray from above onto the ground at x = 10.5: the ground's top is at y = 32.
    auto hitsGround = [] {
        const engine::RayHit hit = engine::Physics::castRay({10.5f, 60.0f}, {0.0f, -1.0f}, 100.0f);
        return hit.collider != nullptr;
    };
    // Without this baseline, a ray that misses for some other reason would look like a successful
    // disable.
    ASSERT_TRUE(hitsGround()) << "expected the ray to hit the ground, " << KindName<C>();

    t.colliders->setEnabled(false);
    EXPECT_FALSE(child->activeSelf()) << "expected the child deactivated, " << KindName<C>();
    for (engine::Collider* c : child->getComponents<engine::Collider>())
        EXPECT_FALSE(c->inWorld()) << "expected every collider out of the world, " << KindName<C>();
    EXPECT_FALSE(hitsGround()) << "expected the ray to pass while disabled, " << KindName<C>();

    t.colliders->setEnabled(true);
    EXPECT_TRUE(child->activeSelf()) << "expected the child active again, " << KindName<C>();
    EXPECT_TRUE(hitsGround()) << "expected the ray to hit again, " << KindName<C>();
}

TEST_F(SpriteColliderTest, DisablingTheComponentTakesItsCollidersOutOfTheWorld) {
    CheckDisablingHidesTheChild<Quarn_PolygonSpriteCollider>();
    CheckDisablingHidesTheChild<Quarn_EdgeSpriteCollider>();
}

// The component is already disabled when its parent becomes active, so activation must leave its
// colliders out of the world even though the child exists.
template <class C>
void CheckCreatedDisabledStaysOut() {
    ResetWorld();
    // Components of an inactive object are created when it is activated, as a loaded scene does.
    engine::SceneObject* holder = ActiveScene().createObject("Holder");
    holder->setActive(false);
    auto t = MakeTerrain<C>(Ground(200, 100), Placement{});
    t.object->setParent(holder, false);
    // Disabling must come before the holder is activated; the other way round this would repeat
    // the plain disabling test.
    t.colliders->setEnabled(false);
    holder->setActive(true);
    engine::SceneObject* child = t.colliders->Child();
    ASSERT_NE(child, nullptr) << "expected the colliders' child made, " << KindName<C>();
    EXPECT_FALSE(child->activeSelf()) << "expected the child of a disabled component inactive, " << KindName<C>();
    for (engine::Collider* c : child->template getComponents<engine::Collider>())
        EXPECT_FALSE(c->inWorld()) << "expected no collider in the world, " << KindName<C>();
    t.colliders->setEnabled(true);
    EXPECT_TRUE(child->activeSelf()) << "expected the child active once enabled, " << KindName<C>();
}

TEST_F(SpriteColliderTest, AComponentCreatedDisabledKeepsItsCollidersOut) {
    CheckCreatedDisabledStaysOut<Quarn_PolygonSpriteCollider>();
    CheckCreatedDisabledStaysOut<Quarn_EdgeSpriteCollider>();
}

// Settings can reach the colliders in two ways, through a rebuild and through
// UpdateColliderSettings on the existing ones. The first half sets them and the second clears
// them.
template <class C>
void CheckSettings() {
    ResetWorld();
    // The material lives on the stack, so no collider may use it after this function returns.
    engine::PhysicsMaterial material({0.8f, 0.3f});
    const engine::Ref<engine::PhysicsMaterial> shared(&material);
    auto t = MakeTerrain<C>(Ground(200, 100), Placement{});
    t.colliders->IsTrigger = true;
    t.colliders->Material = shared;
    t.colliders->RebuildAllColliders();
    const auto colliders = t.colliders->Child()->template getComponents<engine::Collider>();
    // A ground 200 pixels wide spans four block columns. Requiring at least two colliders keeps
    // the loop from passing on an empty list or from checking just one.
    ASSERT_GE(colliders.size(), 2u) << "expected several colliders, " << KindName<C>();
    for (engine::Collider* c : colliders) {
        EXPECT_TRUE(c->isTrigger()) << "expected every rebuilt collider to be a trigger, " << KindName<C>();
        EXPECT_EQ(c->material().get(), &material) << "expected every rebuilt collider's material, " << KindName<C>();
    }

    // Without a rebuild: only the settings change.
    t.colliders->IsTrigger = false;
    // Clearing is the stronger check here, since colliders that were skipped would still carry the
    // flag and material from the first half.
    t.colliders->Material = nullptr;
    t.colliders->UpdateColliderSettings();
    for (engine::Collider* c : t.colliders->Child()->template getComponents<engine::Collider>()) {
        EXPECT_FALSE(c->isTrigger()) << "expected the trigger flag cleared, " << KindName<C>();
        EXPECT_FALSE(c->material()) << "expected the material cleared, " << KindName<C>();
    }
    t.colliders->setEnabled(false);  // the material is a local: keep it out of later physics work
}

TEST_F(SpriteColliderTest, TriggerFlagAndMaterialReachEveryCollider) {
    CheckSettings<Quarn_PolygonSpriteCollider>();
    CheckSettings<Quarn_EdgeSpriteCollider>();
}

// Uses unannounced holes as a probe: the outline count changes only when a block is traced again,
// which shows both when the rebuild happens and that it isn't repeated.
template <class C>
void CheckMarkAsDirty() {
    ResetWorld();
    auto t = MakeTerrain<C>(Ground(128, 64), Placement{});
    const std::vector<int> before = OutlineCounts(Outlines(*t.colliders));
    // Pixel (100, 20) is solid ground in the second block, columns 64 to 127, so tracing it adds
    // exactly one outline there.
    t.sprite->FastSetAlpha(100, 20, 0);  // a hidden hole: no message
    t.colliders->MarkAsDirty();
    EXPECT_EQ(OutlineCounts(Outlines(*t.colliders)), before) << "expected nothing rebuilt before the tick, "
                                                            << KindName<C>();
    engine::FrameLoop::runFrame(1.0f / 60);
    const std::vector<int> after = OutlineCounts(Outlines(*t.colliders));
    EXPECT_EQ(after[1], before[1] + 1) << "expected the hole traced at the next frame tick, " << KindName<C>();
    // A second hidden hole, now in the first block. If the request were still pending, the next
    // frame would trace it and the counts would differ.
    t.sprite->FastSetAlpha(10, 20, 0);
    engine::FrameLoop::runFrame(1.0f / 60);
    EXPECT_EQ(OutlineCounts(Outlines(*t.colliders)), after) << "expected one rebuild per request, " << KindName<C>();
}

TEST_F(SpriteColliderTest, MarkAsDirtyRebuildsOnceAtTheNextFrameTick) {
    CheckMarkAsDirty<Quarn_PolygonSpriteCollider>();
    CheckMarkAsDirty<Quarn_EdgeSpriteCollider>();
}

// Clones the object while a dropped collider may still be waiting for the end of the frame. The
// clone must adopt its copied child and live colliders, without building a second set or reviving
// the dropped one.
template <class C>
void CheckClone() {
    ResetWorld();
    auto t = MakeTerrain<C>(Ground(200, 100), Placement{});
    const int sourceColliders = LiveColliders(t.colliders->Child());
    ASSERT_GT(sourceColliders, 1) << "expected several colliders on the source, " << KindName<C>();

    // A stamp that empties one block, then a clone in the same frame, as splitting does.
    for (int y = 0; y < 64; ++y)
        for (int x = 128; x < 192; ++x) t.sprite->FastSetAlpha(x, y, 0);
    // Announces columns 128 to 191 and rows 0 to 63, exactly one block. The one-pixel margin also
    // reaches the neighbouring blocks, so the count to compare with is taken after this.
    SendModified(t.object, 128, 191, 0, 63);
    const int remaining = LiveColliders(t.colliders->Child());
    ASSERT_LT(remaining, sourceColliders) << "expected the emptied block's colliders dropped, " << KindName<C>();
    // EndFrame must not run before this line, or the dropped collider would be gone and the clone
    // would have nothing stale to deal with.
    engine::SceneObject* copy = Quarn_Helper::CloneSceneObject(t.object);
    ASSERT_NE(copy, nullptr) << "expected a clone, " << KindName<C>();
    auto* copied = copy->getComponent<C>();
    ASSERT_NE(copied, nullptr) << "expected the clone's collider component, " << KindName<C>();
    EndFrame();
    engine::SceneObject* copiedChild = copied->Child();
    ASSERT_NE(copiedChild, nullptr) << "expected the clone to use a child, " << KindName<C>();
    EXPECT_NE(copiedChild, t.colliders->Child()) << "expected the clone's own child, " << KindName<C>();
    EXPECT_EQ(copiedChild->parent(), copy) << "expected the clone's child under the clone, " << KindName<C>();
    int childrenNamedColliders = 0;
    // The comparison adds 1 for a match and 0 otherwise. A count of 2 would mean that the clone
    // made a new child beside the copied one.
    for (engine::SceneObject* c : copy->children()) childrenNamedColliders += c->name() == "Colliders";
    EXPECT_EQ(childrenNamedColliders, 1) << "expected a single \"Colliders\" child on the clone, " << KindName<C>();
    int enabled = 0;
    for (engine::Collider* c : copiedChild->template getComponents<engine::Collider>()) {
        enabled += c->enabled();
        if (!c->enabled()) {
            // The cast depends on the kind: polygons are asked for paths and anything else is
            // treated as an edge collider. A disabled copy that still held geometry could bring
            // back the ground that was cleared.
            EXPECT_EQ(c->kind() == engine::ColliderKind::Polygon
                          ? static_cast<engine::PolygonCollider*>(c)->pathCount()
                          : static_cast<engine::EdgeCollider*>(c)->pointCount(),
                      0)
                << "expected a copy of the dropped collider to hold nothing, " << KindName<C>();
        }
    }
    // Had the clone built its own colliders beside the copied ones, the number of enabled
    // colliders would exceed that of the source.
    EXPECT_EQ(enabled, remaining)
        << "expected the clone to take over the copied colliders instead of adding more, " << KindName<C>();
    EXPECT_EQ(LiveColliders(t.colliders->Child()), remaining) << "expected the source unchanged, " << KindName<C>();
}

TEST_F(SpriteColliderTest, CloneTakesOverItsCopiedColliders) {
    CheckClone<Quarn_PolygonSpriteCollider>();
    CheckClone<Quarn_EdgeSpriteCollider>();
}

// Destroys just the component, not its object, so the child must be removed by the component's own
// cleanup while the sprite stays.
TEST_F(SpriteColliderTest, DestroyingTheComponentDestroysTheChild) {
    auto t = MakeTerrain<Quarn_EdgeSpriteCollider>(Ground(64, 64), Placement{});
    // The Ref reads as false once the child is destroyed, so the last check never touches a
    // dangling pointer.
    const engine::Ref<engine::SceneObject> child(t.colliders->Child());
    ASSERT_TRUE(child) << "expected the child";
    ActiveScene().destroy(t.colliders);
    EndFrame();
    EXPECT_FALSE(child) << "expected the child destroyed with the component";
    EXPECT_NE(t.object->getComponent<Quarn_DestructibleSprite>(), nullptr) << "expected the sprite untouched";
}

// This component has no block grid: one polygon collider holds the outline and the holes as paths,
// and a change anywhere replaces it as a whole.
TEST_F(SpriteColliderTest, AutoColliderTracesTheWholeAlphaAsOneCollider) {
    auto t = MakeTerrain<Quarn_AutoSpriteCollider>(Ground(100, 60), Placement{});
    engine::PolygonCollider* first = t.colliders->Collider();
    ASSERT_NE(first, nullptr) << "expected a traced collider";
    EXPECT_EQ(&first->object(), t.colliders->Child()) << "expected the collider on the child";
    EXPECT_TRUE(first->enabled()) << "expected a solid sprite's collider enabled";
    // Path 0 is taken as the outer outline, so the bounds below rely on the ground coming before
    // the pocket.
    ASSERT_EQ(first->pathCount(), 2) << "expected the ground's outline and the pocket's";
    PointBounds outer;
    outer.Add(first->path(0));
    EXPECT_FLOAT_EQ(outer.minX, 0.0f) << "expected the outline in alpha pixels, from the left edge";
    EXPECT_FLOAT_EQ(outer.maxX, 100.0f) << "expected the outline in alpha pixels, to the right edge";
    // At a height of 60 the solid rows are 0 to 29, so the top edge lies at 60 / 2 = 30.
    EXPECT_FLOAT_EQ(outer.maxY, 30.0f) << "expected the outline's top at the ground's top";

    // Any change rebuilds the whole outline, even far from the rectangle.
    const engine::Ref<engine::PolygonCollider> old(first);
    t.sprite->FastSetAlpha(80, 5, 0);
    // The announced corner is far from the hole at (80, 5), so the third path can appear only if
    // the whole alpha is traced again.
    SendModified(t.object, 0, 1, 0, 1);
    engine::PolygonCollider* second = t.colliders->Collider();
    ASSERT_NE(second, nullptr) << "expected a new collider";
    // Comparing addresses is meaningful here because the old collider still exists until the end
    // of the frame, so its memory can't have been reused.
    EXPECT_NE(second, first) << "expected the collider replaced";
    EXPECT_EQ(second->pathCount(), 3) << "expected the hidden hole traced too";
    EXPECT_FALSE(old->enabled()) << "expected the old collider out of the world at once";
    EndFrame();
    EXPECT_FALSE(old) << "expected the old collider destroyed at the end of the frame";
    EXPECT_EQ(LiveColliders(t.colliders->Child()), 1) << "expected a single collider";
}

// Separates two empty results: alpha with nothing solid in it keeps a disabled collider without
// paths, while absent alpha data gives no collider at all.
TEST_F(SpriteColliderTest, AutoColliderOfATransparentSpriteIsDisabled) {
    struct Case {
        const char* name;
        AlphaImage image;
    };
    // An alpha of 127 covers the whole image but still counts as empty, so the outline depends on
    // a threshold and not on alpha being above zero.
    const std::vector<Case> cases = {
        {"fully transparent", AlphaImage(40, 30, 0)},
        {"faint alpha below the threshold", AlphaImage(40, 30, 127)},
    };
    for (const Case& c : cases) {
        auto t = MakeTerrain<Quarn_AutoSpriteCollider>(c.image, Placement{});
        engine::PolygonCollider* collider = t.colliders->Collider();
        ASSERT_NE(collider, nullptr) << "expected a collider, " << c.name;
        EXPECT_FALSE(collider->enabled()) << "expected the collider disabled, " << c.name;
        EXPECT_EQ(collider->pathCount(), 0) << "expected no paths, " << c.name;
    }

    // Without alpha data there is nothing to trace and no collider.
    auto t = MakeTerrain<Quarn_AutoSpriteCollider>(AlphaImage(40, 30, 255), Placement{});
    // The image is fully opaque, so a null collider can come only from the missing data and not
    // from an empty trace.
    t.sprite->DestroyAlphaTex();
    t.colliders->RebuildAllColliders();
    EXPECT_EQ(t.colliders->Collider(), nullptr) << "expected no collider without alpha data";
}

}  // namespace
}  // namespace collider_test
