// Every render component runs headless with the null device; draw order, cameras, materials,
// meshes, particles and the immediate interface work without drawing.
#include "RenderHeadlessFixture.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Materials.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiRect.h"

namespace engine::test {

namespace {

// Gives every sprite an object of its own, so a drawable can be recognised by its object's name.
class RenderComponentsTest : public RenderHeadlessFixture {
protected:
    // Sprites differ only in order, z and creation time, because x and y stay 0. The order of
    // calls to this helper therefore matters: it decides between sprites whose order and z are
    // equal.
    SpriteRenderer* sprite(const std::string& name, int order, float z) {
        SceneObject* o = Scene::active().createObject(name);
        o->transform().setPosition({0, 0, z});
        auto* r = o->addComponent<SpriteRenderer>();
        r->sortingOrder = order;
        return r;
    }
    // Turns the drawables into names, so a failed comparison prints a readable order instead of
    // pointers. The result keeps the order of the input.
    static std::vector<std::string> names(const std::vector<Drawable*>& ds) {
        std::vector<std::string> out;
        for (const Drawable* d : ds) out.push_back(d->object().name());
        return out;
    }
};

// Clicks an immediate-mode button each interface pass and counts clicks.
struct ClickCounter : Component {
    // Covers x 100 to 300 and y 100 to 180. The click cases rely on this: (150, 120) and (160,
    // 130) lie inside, (20, 20) outside.
    RectF rect{100, 100, 200, 80};
    int clicks = 0;
    // The button is asked again in every pass, and each pass that answers true adds one. A click
    // reported in two passes would therefore show up as 2.
    void OnInterfacePass() override {
        if (ImmediateUi::button(rect, "Go")) ++clicks;
    }
};

}  // namespace

TEST_F(RenderComponentsTest, TheSmokeSceneRunsAndAnswersTheInterfaceWithoutADevice) {
    ASSERT_TRUE(Scene::active().loadNow("RenderSmoke")) << "expected the smoke scene to load headless";
    DeviceStats& stats = Display::device().stats();
    // Clears the counters before the frames run, so the check for zero draw calls below covers
    // just these 30 frames.
    stats.reset();
    // Thirty steps of 1/60 s give the scene half a second of engine time, in which the emitter has
    // to build up more than 10 particles.
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_TRUE(Display::device().isNull()) << "expected the null device headless";
    EXPECT_EQ(stats.drawCalls, 0) << "expected nothing drawn headless";
    EXPECT_EQ(ImmediateUi::queued(), 0) << "expected no immediate items kept headless";
    auto* sparks = Scene::active().find("Sparks")->getComponent<ParticleEmitter>();
    ASSERT_NE(sparks, nullptr) << "expected the particle emitter";
    EXPECT_GT(sparks->particleCount(), 10) << "expected particles emitted headless";
    ASSERT_NE(Camera::main(), nullptr) << "expected the main camera";
    EXPECT_EQ(Renderer::drawOrder(*Camera::main()).size(), 6u) << "expected six drawables in the scene";

    SceneObject* panel = Scene::active().find("Canvas/Panel");
    // The interface rectangle's centre goes through Input::toWindowPosition, since pointer events
    // carry window positions.
    const RectF r = Scene::active().find("Canvas/Button")->getComponent<UiRect>()->screenRect();
    // Press and release each get a frame of their own, so the interface handles the pointer going
    // down before it sees it come up.
    Input::apply({InputEventType::PointerDown, Input::toWindowPosition(r.center())});
    frame();
    Input::apply({InputEventType::PointerUp, Input::toWindowPosition(r.center())});
    frame();
    EXPECT_FALSE(panel->activeSelf()) << "expected the button to hide the panel headless";
}

TEST_F(RenderComponentsTest, DrawOrderIsSortingOrderThenDepthThenCreation) {
    Camera* cam = Scene::active().createObject("Cam")->addComponent<Camera>();
    // The sprites are created in a jumbled sequence, so creation order alone can't give the
    // expected list. Order -2 puts "back" first; within order 0 the z values run 2, 0, -3; within
    // order 1 "far1" at z 5 leads, and the two sprites at z 0 keep the order in which they were
    // made.
    sprite("far1", 1, 5);
    sprite("near0", 0, -3);
    sprite("mid1a", 1, 0);
    sprite("far0", 0, 2);
    sprite("mid1b", 1, 0);
    sprite("back", -2, 0);
    SpriteRenderer* hidden = sprite("hidden", 0, 0);
    // Layer 5 is still drawn with the camera's initial mask, so "hidden" appears in the first list
    // and drops out once the mask changes.
    hidden->object().setLayer(5);
    // A disabled renderer is left out altogether: eight sprites are made, but seven are expected.
    sprite("off", 0, 0)->setEnabled(false);
    const std::vector<std::string> want = {"back", "far0", "hidden", "near0", "far1", "mid1a", "mid1b"};
    EXPECT_EQ(names(Renderer::drawOrder(*cam)), want) << "expected order, then larger z first, then creation";
    // Sets every bit except that of layer 5, which takes "hidden" out and leaves six of the seven
    // names.
    cam->cullingMask = ~LayerMask::only(5).value;
    EXPECT_EQ(names(Renderer::drawOrder(*cam)).size(), 6u) << "expected a layer outside the mask not drawn";
}

TEST_F(RenderComponentsTest, CameraConvertsScreenPointsHeadless) {
    SceneObject* o = Scene::active().createObject("Cam");
    o->transform().setPosition({2, 1, -10});
    auto* cam = o->addComponent<Camera>();
    cam->orthographicSize = 5;
    struct Case { Vec3 screen; Vec3 world; };
    // orthographicSize is half the view's height, so half the width is that times the window's
    // aspect: 5 * 1280 / 720 = 8.89 units.
    const float hw = 5.0f * 1280.0f / 720.0f;
    // The window's centre maps to the camera's own x and y, and the screen z is added along the
    // view: -10 + 10 = 0. Screen (0, 0) is the bottom-left corner, so it gives x 2 - 8.89 = -6.89
    // and y 1 - 5 = -4. The top-right corner gives y 1 + 5 = 6, and its distance of 3 gives z -7.
    const Case cases[] = {{{640, 360, 10}, {2, 1, 0}}, {{0, 0, 0}, {2 - hw, -4, -10}}, {{1280, 720, 3}, {2 + hw, 6, -7}}};
    for (const Case& c : cases) {
        const Vec3 w = cam->screenToWorld(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f) << "expected x of screen (" << c.screen.x << ", " << c.screen.y << ")";
        EXPECT_NEAR(w.y, c.world.y, 1e-4f) << "expected y of screen (" << c.screen.x << ", " << c.screen.y << ")";
        EXPECT_NEAR(w.z, c.world.z, 1e-4f) << "expected z as distance in front of the camera";
    }
    // Turning the camera by 90 degrees turns its right direction into world up. The right edge,
    // 8.89 units from the centre, then lies at x 2 and y 1 + 8.89 = 9.89.
    o->transform().setRotation(rotationZ(90));
    const Vec3 right = cam->screenToWorld({1280, 360, 10});
    EXPECT_NEAR(right.x, 2.0f, 1e-4f) << "expected the screen's right edge straight above a camera turned 90 degrees";
    EXPECT_NEAR(right.y, 1.0f + hw, 1e-4f) << "expected the screen's right edge half a view width up";
    // The camera must follow the display's present size rather than the one it was created with:
    // the aspect is now 1, so half the width equals orthographicSize.
    Display::resize(640, 640);
    EXPECT_NEAR(cam->halfWidth(), 5.0f, 1e-5f) << "expected a square window to give a square view";
}

TEST_F(RenderComponentsTest, BuiltInMaterialsAndMaterialFiles) {
    Material* plain = Materials::find("Sprites-Default");
    Material* masked = Materials::find("Sprites-Default (Quarnworks)");
    // Both pointers are dereferenced below, so the test has to stop here if either look-up gave
    // null.
    ASSERT_TRUE(plain && masked) << "expected both built-in materials without files";
    EXPECT_EQ(plain->name(), "Sprites-Default") << "expected the plain material's name";
    EXPECT_FALSE(plain->hasProperty("_AlphaTex")) << "expected the plain material to lack _AlphaTex";
    for (const char* p : {"_MainTex", "_AlphaTex", "_AlphaScale", "_AlphaOffset", "_Sharpness"})
        EXPECT_TRUE(masked->hasProperty(p)) << "expected the masking material to have " << p;
    // Pointers are compared, not contents: look-ups share one material, so a property changed
    // through one of them is seen through the others.
    EXPECT_EQ(Materials::find("Sprites-Default"), plain) << "expected the same material on every look-up";
    EXPECT_FLOAT_EQ(masked->getFloat("_Sharpness"), 1.0f) << "expected the shader's default sharpness";

    // The file mixes a number, a four-part vector, a colour string and a property the shader
    // doesn't declare, so each way of reading a value is exercised. The last two digits of the
    // colour are its alpha: hexadecimal 80 is 128, or 128 / 255 = 0.502.
    writeAsset("materials/Glow.json", R"({"shader": "Sprites/Alpha Mask", "properties": {"_Sharpness": 3,
        "_AlphaScale": [2, 2, 0, 0], "_Color": "#ff000080", "_Extra": 7}})");
    Material* glow = Materials::find("Glow");
    ASSERT_NE(glow, nullptr) << "expected a material from its file";
    EXPECT_EQ(&glow->shader(), &Shader::alphaMask()) << "expected the named shader";
    EXPECT_FLOAT_EQ(glow->getFloat("_Sharpness"), 3.0f) << "expected the file's float";
    EXPECT_EQ(glow->getVector("_AlphaScale"), Vec4(2, 2, 0, 0)) << "expected the file's vector";
    EXPECT_NEAR(glow->getColor("_Color").a, 128 / 255.0f, 1e-6f) << "expected the file's colour";
    EXPECT_TRUE(glow->hasProperty("_Extra")) << "expected a value the shader does not declare kept";

    // The capture has to exist before the failing look-up, or the error would be logged without
    // being recorded here.
    Log::Capture log;
    EXPECT_EQ(Materials::find("Nothing Here"), nullptr) << "expected no material for an unknown name";
    EXPECT_TRUE(log.contains(LogLevel::Error, "Nothing Here")) << "expected the missing material logged";
}

TEST_F(RenderComponentsTest, MeshesLoadAndRecomputeBoundsAndNormals) {
    // The fourth vertex belongs to no triangle but still counts for the bounds, which grow from
    // the triangle's 2 x 3 to 9 x 9 x 9. The file gives no normals, so they are computed: the
    // edges (2, 0, 0) and (0, 3, 0) have the cross product (0, 0, 6), which normalises to +z. A
    // vertex without a face gets (0, 0, -1) instead of a zero vector.
    writeAsset("meshes/tri.json", R"({"vertices": [[0, 0, 0], [2, 0, 0], [0, 3, 0], [9, 9, 9]],
        "colors": ["#ff0000"], "triangles": [0, 1, 2]})");
    Ref<Mesh> m = AssetStore::load<Mesh>("meshes/tri.json");
    ASSERT_TRUE(m) << "expected the mesh to load";
    EXPECT_EQ(m->vertexCount(), 4) << "expected every vertex";
    EXPECT_EQ(m->bounds().size, Vec3(9, 9, 9)) << "expected the bounds around every vertex";
    EXPECT_EQ(m->normals()[0], Vec3(0, 0, 1)) << "expected the counter-clockwise face's normal";
    EXPECT_EQ(m->normals()[3], Vec3(0, 0, -1)) << "expected a vertex in no triangle to face the camera";
    Mesh* run = Mesh::create();
    EXPECT_EQ(run->hideFlags(), HideFlags::DontSave) << "expected a run-time mesh kept out of saved scenes";
    auto* mr = Scene::active().createObject("M")->addComponent<MeshRenderer>();
    mr->mesh = m;
    frame();
    EXPECT_EQ(mr->mesh.get(), m.get()) << "expected the renderer to keep its mesh";
}

TEST_F(RenderComponentsTest, ParticlesFollowRateLifetimeAndSeed) {
    // Both emitters get the same settings and start out emitting, since nothing here switches
    // emission on.
    auto make = [](const char* name) {
        auto* p = Scene::active().createObject(name)->addComponent<ParticleEmitter>();
        p->rate = 10;
        p->lifetime = 0.45f;
        p->maxParticles = 100;
        return p;
    };
    ParticleEmitter* a = make("A");
    ParticleEmitter* b = make("B");
    // Ten steps of 0.1 s at 10 per second emit one particle per step. After the last step the
    // survivors are about 0, 0.1, 0.2, 0.3 and 0.4 s old, which makes 5. The lifetime of 0.45 s
    // falls between two steps, so float rounding can't decide whether a particle is still alive.
    for (int i = 0; i < 10; ++i) {
        a->simulate(0.1f);
        b->simulate(0.1f);
    }
    EXPECT_EQ(a->particleCount(), 5) << "expected 10 per second living 0.45 s to keep 5 alive";
    a->maxParticles = 2;
    // The old particles are removed first, so the count below comes from emit alone: 5 are asked
    // for and 2 fit.
    a->clearParticles();
    a->emit(5);
    EXPECT_EQ(a->particleCount(), 2) << "expected emission capped at the maximum";
    b->setEmitting(false);
    // A single step of 0.6 s is longer than the 0.45 s lifetime, so even the youngest particle
    // expires, and with emission off none replaces it.
    b->simulate(0.6f);
    EXPECT_EQ(b->particleCount(), 0) << "expected every particle gone after its life with emission off";
}

TEST_F(RenderComponentsTest, ImmediateButtonsClickHeadless) {
    // This component type exists in this test alone, so it is registered here, before the first
    // one is added to an object.
    TypeRegistry::instance().add<ClickCounter>("ClickCounter");
    auto* c = Scene::active().createObject("UI")->addComponent<ClickCounter>();
    struct Case {
        Vec2 down, up;
        int clicks;
        const char* what;
    };
    // A click needs both ends of the press inside the button; each of the other two cases moves
    // one end outside.
    const Case cases[] = {{{150, 120}, {160, 130}, 1, "down and up inside"},
                          {{150, 120}, {20, 20}, 0, "let go outside"},
                          {{20, 20}, {150, 120}, 0, "pressed outside"}};
    for (const Case& k : cases) {
        // The same component serves all cases, so its count has to start from zero each time.
        c->clicks = 0;
        Input::apply({InputEventType::PointerDown, k.down});
        frame();
        // The pointer reaches its release point in a frame before the release, so the button can
        // see it leave or enter while still held down.
        Input::apply({InputEventType::PointerMove, k.up});
        frame();
        Input::apply({InputEventType::PointerUp, k.up});
        frame();
        // One more frame after the release lets a late click still be counted and a repeated one
        // show up as 2.
        frame();
        EXPECT_EQ(c->clicks, k.clicks) << k.what;
    }
    // Queues a line that no device will draw. The frame has to empty the list anyway, or lines
    // would pile up in a headless run.
    DebugDraw::line({0, 0, 0}, {1, 1, 0});
    frame();
    EXPECT_TRUE(DebugDraw::lines().empty()) << "expected debug lines dropped by a headless frame";
}

}  // namespace engine::test
