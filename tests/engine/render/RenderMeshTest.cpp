// Meshes draw their vertex colours times the renderer's tint and skip triangles naming missing
// vertices; particles draw as quads of their colour.
#include "RenderFixture.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"

namespace engine::test {

namespace {
class RenderMeshTest : public RenderFixture {};
}  // namespace

TEST_F(RenderMeshTest, VertexColoursAreTintedAndBadTrianglesSkipped) {
    makeCamera(1.2f);
    Mesh* m = Mesh::create("quad");
    // Left square: two triangles, green at the bottom, white at the top. Right square: a triangle
    // naming vertex 9, which does not exist.
    m->setVertices({{-1, -0.5f, 0}, {0, -0.5f, 0}, {0, 0.5f, 0}, {-1, 0.5f, 0}, {0.2f, -0.5f, 0}, {1, -0.5f, 0}});
    m->setColors({Color(0, 1, 0, 1), Color(0, 1, 0, 1), Color::white(), Color::white(), Color::white(), Color::white()});
    m->setTriangles({0, 1, 2, 0, 2, 3, 4, 5, 9});
    auto* mr = Scene::active().createObject("Mesh")->addComponent<MeshRenderer>();
    mr->mesh = Ref<Mesh>(m);
    mr->color = Color(1, 0, 1, 1);
    frame();
    // 5% of the way up from green (times magenta: black) to white (times magenta: magenta), and 95%.
    EXPECT_TRUE(near(pixelAtWorld({-0.5f, -0.45f, 0}), {13, 0, 13, 255}, 6))
        << "expected green times magenta, nearly black, near the bottom, got " << str(pixelAtWorld({-0.5f, -0.45f, 0}));
    EXPECT_TRUE(near(pixelAtWorld({-0.5f, 0.45f, 0}), {242, 0, 242, 255}, 6))
        << "expected white times magenta near the top, got " << str(pixelAtWorld({-0.5f, 0.45f, 0}));
    EXPECT_NEAR(pixelAtWorld({-0.5f, 0.0f, 0}).r, 128, 8) << "expected colours blended across the triangle";
    EXPECT_TRUE(near(pixelAtWorld({0.8f, -0.45f, 0}), {0, 0, 0, 255})) << "expected the bad triangle not drawn";
}

TEST_F(RenderMeshTest, ParticlesDrawWhereTheyAre) {
    makeCamera(1.2f);
    SceneObject* o = Scene::active().createObject("Emitter");
    o->transform().setPosition({0.5f, 0.25f, 0});
    auto* p = o->addComponent<ParticleEmitter>();
    p->emitting = false;
    p->speed = 0;
    p->acceleration = {0, 0};
    p->startSize = p->endSize = 0.3f;
    p->startColor = p->endColor = Color(0, 1, 1, 1);
    p->emit(1);
    frame();
    EXPECT_TRUE(near(pixelAtWorld({0.5f, 0.25f, 0}), {0, 255, 255, 255}))
        << "expected the particle's colour at its place, got " << str(pixelAtWorld({0.5f, 0.25f, 0}));
    EXPECT_TRUE(near(pixelAtWorld({0.5f, 0.6f, 0}), {0, 0, 0, 255})) << "expected nothing beyond the particle's size";
}

}  // namespace engine::test
