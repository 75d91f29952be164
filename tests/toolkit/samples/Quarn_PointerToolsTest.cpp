// The pointer tools: the world point under the pointer lies on the plane z = 0 whatever the
// camera's distance, clicks stamp and spawn there, drags slice and shoot along the drag, and the
// drag indicators follow the pointer.
#include <cmath>

#include <SDL.h>

#include "SamplesFixture.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/samples/Quarn_ClickToSpawn.h"
#include "toolkit/samples/Quarn_ClickToStamp.h"
#include "toolkit/samples/Quarn_DragToShoot.h"
#include "toolkit/samples/Quarn_DragToSlice.h"
#include "toolkit/samples/Quarn_PointerPlane.h"

using namespace samplestest;
using engine::InputEventType;
using engine::Vec2;
using engine::Vec3;

namespace {

// Tests the pointer tools from window input to world effect. A test sets up a camera, converts
// world points to window points with WindowPointOf, sends them as pointer events and runs frames;
// the tool must find the same world points again on the plane z = 0. Results are read from the
// alpha of a destructible plane, from spawned copies found by name, or from an indicator's
// transform. Events need a frame after them to take effect, and a drag needs its press, its move
// and its release in separate frames to be observed at each stage.
class PointerToolsTest : public SamplesFixture {
protected:
    /// A fully opaque square stamp texture.
    static engine::Texture* SolidStamp() {
        engine::Texture* t = engine::Texture::create(8, 8, engine::TextureFormat::Alpha8);
        // White has full alpha, so the whole area of the stamp cuts and the tests can predict the
        // edges of a cut from its size alone.
        t->fill(engine::Color::white());
        return t;
    }
    static std::uint8_t AlphaAt(Quarn_Destructible* d, int x, int y) { return d->FastGetAlpha(x, y); }
};

class ClickDistanceTest : public PointerToolsTest, public ::testing::WithParamInterface<float> {};

}  // namespace

TEST_P(ClickDistanceTest, AClickStampsThePlanePointUnderThePointer) {
    const float distance = GetParam();
    // The camera looks at the middle of the 20 x 20 plane and only its distance changes, so the
    // same expectations must hold for each parameter.
    MakeCamera(Vec3(10.0f, 10.0f, -distance));
    PlaneDestructible* plane = MakePlane(20, 20);
    auto* stamp = scene().createObject("Tool")->addComponent<Quarn_ClickToStamp>();
    stamp->StampTex = engine::Ref<engine::Texture>(SolidStamp());
    stamp->Size = Vec2(4.0f, 4.0f);

    // The point is the centre of pixel (5, 12). A 4 x 4 stamp around it spans x from 3.5 to 7.5
    // and y from 10.5 to 14.5, which takes in pixel (4, 11) but not pixel (9, 12), whose centre is
    // at x = 9.5.
    Pointer(InputEventType::PointerDown, WindowPointOf(Vec3(5.5f, 12.5f, 0.0f)));
    frame();

    EXPECT_EQ(AlphaAt(plane, 5, 12), 0) << "the pixel under the pointer is cut at camera distance " << distance;
    EXPECT_EQ(AlphaAt(plane, 4, 11), 0) << "the 4 x 4 stamp is centred on the pointer";
    EXPECT_EQ(AlphaAt(plane, 9, 12), 255) << "pixels beyond the stamp's half size stay";
    EXPECT_EQ(AlphaAt(plane, 15, 3), 255) << "far pixels stay";

    // No release has been sent, so the button still counts as held while the pointer moves to a
    // pixel that is uncut so far.
    Pointer(InputEventType::PointerMove, WindowPointOf(Vec3(15.5f, 3.5f, 0.0f)));
    frame();
    EXPECT_EQ(AlphaAt(plane, 15, 3), 255) << "holding the pointer does not stamp again";
}

INSTANTIATE_TEST_SUITE_P(CameraDistances, ClickDistanceTest, ::testing::Values(0.5f, 10.0f, 250.0f));

TEST_F(PointerToolsTest, TheWorldPointFollowsATiltedCameraRayToThePlane) {
    engine::Camera* camera = MakeCamera(Vec3(2.0f, -3.0f, -10.0f));
    camera->transform().setRotation(engine::rotationEuler(Vec3(-30.0f, 0.0f, 0.0f)));
    const Vec3 screen(300.0f, 200.0f, 0.0f);
    const engine::CameraRay ray = camera->screenPointToRay(screen);
    // This guards the test itself: with a ray along z, a point that merely copied the camera's x
    // and y could pass too.
    ASSERT_GT(std::fabs(ray.direction.y), 0.1f) << "the tilted camera's rays are not along z";

    const Vec3 p = Quarn_PointerPlane::WorldPoint(*camera, screen);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f) << "the point lies on the plane z = 0";
    const Vec3 along = p - ray.origin;
    // The cross product vanishes for parallel vectors, whether they point the same or opposite
    // ways, so the dot product below is needed to rule out a point behind the camera.
    EXPECT_NEAR(glm::length(glm::cross(along, ray.direction)), 0.0f, 1e-3f) << "the point lies on the ray";
    EXPECT_GT(glm::dot(along, ray.direction), 0.0f) << "the plane is ahead of the camera";

}

TEST_F(PointerToolsTest, ClickToSpawnPlacesOneCopyPerPressOfItsKey) {
    MakeCamera(Vec3(0.0f, 0.0f, -10.0f));
    engine::SceneObject* root = nullptr;
    engine::Template* spark = MakeTemplate("Spark", &root);
    auto* spawner = scene().createObject("Tool")->addComponent<Quarn_ClickToSpawn>();
    spawner->Template = engine::Ref<engine::Template>(spark);
    spawner->Requires = SDLK_SPACE;

    Pointer(InputEventType::PointerMove, WindowPointOf(Vec3(3.0f, 4.0f, 0.0f)));
    // A pointer press comes first to show that Requires decides which input spawns; here it is the
    // space bar.
    Pointer(InputEventType::PointerDown, WindowPointOf(Vec3(3.0f, 4.0f, 0.0f)));
    frame();
    EXPECT_TRUE(Named("Spark(Clone)").empty()) << "the pointer is not the required key";

    Key(InputEventType::KeyDown, SDLK_SPACE);
    frame();
    // The key stays down for these frames, so a spawner that reacted to the held state would make
    // several copies.
    frames(3);
    const auto copies = Named("Spark(Clone)");
    ASSERT_EQ(copies.size(), 1u) << "one copy for one press, however long the key is held";
    const Vec3 at = copies.front()->transform().position();
    EXPECT_NEAR(at.x, 3.0f, 1e-3f) << "placed under the pointer";
    EXPECT_NEAR(at.y, 4.0f, 1e-3f) << "placed under the pointer";
    EXPECT_NEAR(at.z, 0.0f, 1e-4f) << "placed on the plane z = 0";
    EXPECT_EQ(copies.front()->parent(), nullptr) << "the copy has no parent";

    // The release gets its own frame, so that the next KeyDown counts as a new press.
    Key(InputEventType::KeyUp, SDLK_SPACE);
    frame();
    Key(InputEventType::KeyDown, SDLK_SPACE);
    frame();
    EXPECT_EQ(Named("Spark(Clone)").size(), 2u) << "a second press makes a second copy";

    // The key is then pressed in the same way as before, so the unchanged count of 2 comes from
    // the empty reference alone.
    spawner->Template.reset();
    Key(InputEventType::KeyUp, SDLK_SPACE);
    frame();
    Key(InputEventType::KeyDown, SDLK_SPACE);
    frame();
    EXPECT_EQ(Named("Spark(Clone)").size(), 2u) << "without a template nothing is spawned";
}

TEST_F(PointerToolsTest, DragToSliceCutsAlongTheDragAndItsIndicatorShowsTheCutMeanwhile) {
    MakeCamera(Vec3(10.0f, 10.0f, -10.0f));
    PlaneDestructible* plane = MakePlane(20, 20);
    engine::SceneObject* marker = scene().createObject("Indicator");
    // A depth other than 0 shows that the indicator takes only x and y from the press point, which
    // lies on z = 0.
    marker->transform().setPosition(Vec3(0.0f, 0.0f, 0.5f));
    auto* indicator = marker->addComponent<engine::SpriteRenderer>();
    auto* slicer = scene().createObject("Tool")->addComponent<Quarn_DragToSlice>();
    slicer->StampTex = engine::Ref<engine::Texture>(SolidStamp());
    slicer->Thickness = 2.0f;
    slicer->Indicator = engine::Ref<engine::SpriteRenderer>(indicator);

    frame();
    EXPECT_FALSE(indicator->enabled()) << "the indicator is hidden while nothing is dragged";

    Pointer(InputEventType::PointerDown, WindowPointOf(Vec3(2.0f, 10.0f, 0.0f)));
    frame();
    // From (2, 10) to (5, 14) the drag is (3, 4), of length 5. That gives the direction (0.6, 0.8)
    // and the y scale 5 checked below, while the x scale is Thickness.
    Pointer(InputEventType::PointerMove, WindowPointOf(Vec3(5.0f, 14.0f, 0.0f)));
    frame();
    EXPECT_TRUE(slicer->Dragging()) << "the drag is in progress";
    EXPECT_TRUE(indicator->enabled()) << "the indicator shows while dragging";
    const engine::Transform& t = marker->transform();
    EXPECT_NEAR(t.position().x, 2.0f, 1e-3f) << "the indicator starts at the press point";
    EXPECT_NEAR(t.position().y, 10.0f, 1e-3f) << "the indicator starts at the press point";
    EXPECT_NEAR(t.position().z, 0.5f, 1e-5f) << "the indicator keeps its own depth";
    EXPECT_NEAR(t.up().x, 0.6f, 1e-3f) << "the indicator points along the drag (3, 4)";
    EXPECT_NEAR(t.up().y, 0.8f, 1e-3f) << "the indicator points along the drag (3, 4)";
    EXPECT_NEAR(t.localScale().x, 2.0f, 1e-4f) << "the indicator is as wide as the cut";
    EXPECT_NEAR(t.localScale().y, 5.0f, 1e-3f) << "the indicator is as long as the drag";
    EXPECT_EQ(plane->SolidPixelCount(), 400) << "nothing is cut before the release";

    // The drag now ends level with its start, so the final cut is a flat band around y = 10, from
    // about 9 to 11. The earlier point (5, 14) must leave no trace, since only press and release
    // define the cut.
    Pointer(InputEventType::PointerMove, WindowPointOf(Vec3(18.0f, 10.0f, 0.0f)));
    frame();
    Pointer(InputEventType::PointerUp, WindowPointOf(Vec3(18.0f, 10.0f, 0.0f)));
    frame();
    EXPECT_FALSE(indicator->enabled()) << "the indicator hides on release";
    EXPECT_EQ(AlphaAt(plane, 10, 10), 0) << "the cut runs along the drag";
    EXPECT_EQ(AlphaAt(plane, 4, 9), 0) << "the cut runs along the drag";
    EXPECT_EQ(AlphaAt(plane, 10, 14), 255) << "pixels beside the cut stay";
    EXPECT_EQ(AlphaAt(plane, 10, 5), 255) << "pixels beside the cut stay";
}

namespace {

// One drag and the shooter settings to run it with. The name appears in failure messages and, with
// its spaces replaced, in the test's own name.
struct ShotCase {
    const char* name;
    Vec2 drag;          ///< world units from the press point
    float power;
    // Degrees added to the turn that the drag direction gives.
    float angleOffset;
    // Full width of the random spread in degrees; 20 allows 10 to either side.
    float angleRandomness;
};

class DragShotTest : public PointerToolsTest, public ::testing::WithParamInterface<ShotCase> {};

/// The turn about z in degrees, in (-180, 180].
float TurnOf(const engine::SceneObject& o) {
    // A turn by an angle a about z takes up to (-sin a, cos a), so atan2(-x, y) recovers a. An up
    // vector of (-1, 0) gives 90 degrees.
    const Vec3 up = o.transform().up();
    return glm::degrees(std::atan2(-up.x, up.y));
}

}  // namespace

TEST_P(DragShotTest, TheBulletLeavesThePressPointAlongTheDrag) {
    const ShotCase& c = GetParam();
    MakeCamera(Vec3(0.0f, 0.0f, -10.0f));
    engine::SceneObject* root = nullptr;
    engine::Template* bullet = MakeTemplate("Bullet", &root);
    // The body is added to the template's root before any shot, so that the copy has one whose
    // velocity can be read.
    root->addComponent<engine::RigidBody>();
    engine::SceneObject* marker = scene().createObject("Indicator");
    auto* indicator = marker->addComponent<engine::SpriteRenderer>();
    auto* shooter = scene().createObject("Tool")->addComponent<Quarn_DragToShoot>();
    shooter->Bullet = engine::Ref<engine::Template>(bullet);
    shooter->Power = c.power;
    shooter->AngleOffset = c.angleOffset;
    shooter->AngleRandomness = c.angleRandomness;
    shooter->Indicator = engine::Ref<engine::SpriteRenderer>(indicator);

    const Vec3 start(-2.0f, 1.0f, 0.0f);
    const Vec3 end = start + Vec3(c.drag, 0.0f);
    Pointer(InputEventType::PointerDown, WindowPointOf(start));
    frame();
    Pointer(InputEventType::PointerMove, WindowPointOf(end));
    frame();
    const float length = glm::length(c.drag);
    // Unlike the slicer's indicator, whose x scale is the cut's thickness, this one carries the
    // drag length in x. A drag of zero length gives a scale of 0.
    EXPECT_NEAR(marker->transform().localScale().x, length, 1e-3f) << c.name << ": the indicator grows with the drag";
    EXPECT_NEAR(marker->transform().position().x, start.x, 1e-3f) << c.name << ": the indicator sits at the press point";
    EXPECT_TRUE(Named("Bullet(Clone)").empty()) << c.name << ": nothing is shot before the release";

    Pointer(InputEventType::PointerUp, WindowPointOf(end));
    frame();
    const auto shots = Named("Bullet(Clone)");
    ASSERT_EQ(shots.size(), 1u) << c.name << ": one bullet per drag";
    engine::SceneObject* shot = shots.front();
    EXPECT_NEAR(shot->transform().position().x, start.x, 1e-3f) << c.name << ": the bullet starts at the press point";
    EXPECT_NEAR(shot->transform().position().y, start.y, 1e-3f) << c.name << ": the bullet starts at the press point";
    // The velocity depends on the length of the drag as well as its direction: (3, 4) with power 2
    // gives (6, 8), and a zero drag leaves the bullet at rest.
    const Vec2 velocity = shot->getComponent<engine::RigidBody>()->velocity();
    EXPECT_NEAR(velocity.x, c.drag.x * c.power, 1e-3f) << c.name << ": velocity = drag × Power";
    EXPECT_NEAR(velocity.y, c.drag.y * c.power, 1e-3f) << c.name << ": velocity = drag × Power";

    // atan2(x, y) measures clockwise from up, while a positive turn about z is counterclockwise,
    // hence the minus. (3, 4) gives about -36.87 degrees and (-5, 0) gives 90. A zero drag has no
    // direction and counts as 0, leaving only AngleOffset.
    const float dragTurn = length > 0.0f ? -glm::degrees(std::atan2(c.drag.x, c.drag.y)) : 0.0f;
    const float expected = dragTurn + c.angleOffset;
    float off = TurnOf(*shot) - expected;
    // Angles a full circle apart are the same turn. For the leftward drag 180 is expected, and a
    // measured -180 differs by -360, which wraps to 0.
    off = std::remainder(off, 360.0f);
    // Without a spread only the 0.01 degree tolerance remains, so the same check serves fixed and
    // random cases.
    EXPECT_LE(std::fabs(off), c.angleRandomness * 0.5f + 1e-2f)
        << c.name << ": turned by AngleOffset minus the drag angle, within half the random spread";
    EXPECT_FALSE(indicator->enabled()) << c.name << ": the indicator hides on release";
}

INSTANTIATE_TEST_SUITE_P(
    Drags, DragShotTest,
    ::testing::Values(ShotCase{"zero length", Vec2(0.0f, 0.0f), 3.0f, 30.0f, 0.0f},
                      ShotCase{"zero length with spread", Vec2(0.0f, 0.0f), 3.0f, 30.0f, 20.0f},
                      ShotCase{"up and right", Vec2(3.0f, 4.0f), 2.0f, 0.0f, 0.0f},
                      ShotCase{"left with offset", Vec2(-5.0f, 0.0f), 1.5f, 90.0f, 0.0f}),
    [](const ::testing::TestParamInfo<ShotCase>& info) {
        std::string n = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in parameter names, so "zero
        // length" becomes "zero_length". The names must also stay distinct after this change.
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });
