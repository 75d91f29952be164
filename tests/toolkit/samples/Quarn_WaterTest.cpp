// The water surface: mesh sizes follow WaveCount, the bands are joined column by column, the
// colours mark the wave tops, and the heights follow the noise texture as it scrolls.
#include "SamplesFixture.h"
#include "engine/render/MeshRenderer.h"
#include "toolkit/samples/Quarn_Water.h"

using namespace samplestest;
using engine::Vec3;

namespace {

// Gives the water tests a water object ready to draw and a uniform noise texture, so that a test
// can fix the wave height by choosing one red value.
class WaterTest : public SamplesFixture {
protected:
    /// A water object with a mesh renderer.
    Quarn_Water* MakeWater() {
        engine::SceneObject* o = scene().createObject("Water");
        // Added before the water component, so the renderer is already there when the water hands
        // over its mesh.
        o->addComponent<engine::MeshRenderer>();
        return o->addComponent<Quarn_Water>();
    }
    /// A texture whose red channel reads `red` everywhere.
    static engine::Texture* Noise(float red) {
        engine::Texture* t = engine::Texture::create(4, 4);
        // With every pixel equal, the height depends neither on the column nor on how far the
        // noise has scrolled.
        t->fill(engine::Color(red, 0.0f, 0.0f, 1.0f));
        return t;
    }
};

// Expected sizes for n segments: n + 1 columns of three vertices, and four triangles per segment.
// For n = 10 that is 3 × 11 = 33 vertices and 12 × 10 = 120 indices.
struct SizeCase {
    int waveCount;
    int vertices;
    int indices;
};

class WaterSizeTest : public WaterTest, public ::testing::WithParamInterface<SizeCase> {};

}  // namespace

TEST_P(WaterSizeTest, ThreeVerticesPerColumnAndFourTrianglesPerSegment) {
    const SizeCase& c = GetParam();
    Quarn_Water* water = MakeWater();
    water->WaveCount = c.waveCount;
    frame();
    engine::Mesh* mesh = water->WaveMesh();
    // Ends the test here when there is no mesh, as the checks below dereference it.
    ASSERT_NE(mesh, nullptr) << "the mesh is made at the first frame tick";
    EXPECT_EQ(mesh->vertexCount(), c.vertices) << "vertices for WaveCount " << c.waveCount;
    EXPECT_EQ(static_cast<int>(mesh->triangles().size()), c.indices) << "indices for WaveCount " << c.waveCount;
    EXPECT_EQ(static_cast<int>(mesh->colors().size()), c.vertices) << "one colour per vertex";
    EXPECT_EQ(static_cast<int>(mesh->uvs().size()), c.vertices) << "one texture coordinate per vertex";
}

// WaveCount 0 is the edge case: one column of three vertices remains, with no segment to join and
// so no indices.
INSTANTIATE_TEST_SUITE_P(Counts, WaterSizeTest,
                         ::testing::Values(SizeCase{10, 33, 120}, SizeCase{1, 6, 12}, SizeCase{0, 3, 0},
                                           SizeCase{64, 195, 768}));

TEST_F(WaterTest, TheMeshReachesItsRendererAndFollowsAChangeOfWaveCount) {
    Quarn_Water* water = MakeWater();
    frame();
    auto* renderer = water->getComponent<engine::MeshRenderer>();
    EXPECT_EQ(renderer->mesh.get(), water->WaveMesh()) << "the renderer draws the generated mesh";
    // This reference turns false once the mesh is destroyed, which the last check reads; a plain
    // pointer would be left dangling.
    engine::Ref<engine::Mesh> mesh(water->WaveMesh());

    water->WaveCount = 4;
    frame();
    EXPECT_EQ(water->WaveMesh(), mesh.get()) << "the same mesh is kept";
    EXPECT_EQ(mesh->vertexCount(), 15) << "resized to 3 × 4 + 3 vertices";
    // Segment 0 joins column 0, 1, 2 to column 3, 4, 5, each listed from the top down. The first
    // two triangles fill the wave band and the last two the sea below it. Each further segment
    // adds 3, so the highest index is 5 + 3 × 3 = 14, the last of 15 vertices.
    const std::vector<int> expected = {0, 1, 3, 4, 3, 1, 1, 2, 4, 5, 4, 2};
    const std::vector<int>& tri = mesh->triangles();
    // Guards the indexing below, which reads up to tri[47].
    ASSERT_EQ(tri.size(), 48u) << "resized to 12 × 4 indices";
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(tri[j * 12 + k], expected[k] + 3 * j) << "segment " << j << " index " << k;

    scene().destroy(&water->object());
    frame();
    engine::AssetStore::collect();
    EXPECT_FALSE(mesh) << "the mesh goes with the component";
}

TEST_F(WaterTest, WaveTopsTakeTheWaveColourAndHeightsFollowTheNoise) {
    Quarn_Water* water = MakeWater();
    water->WaveCount = 4;
    water->WaveWidth = 2.0f;
    water->WaveThickness = 0.5f;
    water->WaveAmplitude = 3.0f;
    water->SeaDepth = 6.0f;
    water->WaveColour = engine::Color(0.1f, 0.5f, 1.0f, 0.8f);
    water->SeaColour = engine::Color(0.0f, 0.1f, 0.3f, 1.0f);
    // This frame runs before any noise is set: the colours are written, but the vertices keep
    // their initial zeros.
    frame();
    engine::Mesh* mesh = water->WaveMesh();
    for (const Vec3& v : mesh->vertices()) EXPECT_EQ(v, Vec3(0.0f)) << "without noise the vertices stay where they were";
    // WaveCount 4 makes five columns, hence `<=`.
    for (int i = 0; i <= 4; ++i) {
        EXPECT_EQ(mesh->colors()[i * 3], water->WaveColour) << "column " << i << " top";
        EXPECT_EQ(mesh->colors()[i * 3 + 1], water->SeaColour) << "column " << i << " wave bottom";
        EXPECT_EQ(mesh->colors()[i * 3 + 2], water->SeaColour) << "column " << i << " sea bottom";
    }

    water->NoiseTex = engine::Ref<engine::Texture>(Noise(1.0f));
    frame();
    for (int i = 0; i <= 4; ++i) {
        // The columns stand WaveWidth apart and are centred on the object: 4 × 2 / 2 = 4, so x
        // runs from −4 to 4.
        const float x = 2.0f * static_cast<float>(i) - 4.0f;
        // Red 0 to 1 maps to −amplitude to +amplitude: (2 × 1 − 1) × 3 = 3. Both lower vertices
        // are measured down from this top: 3 − 0.5 = 2.5 and 3 − 6 = −3.
        EXPECT_EQ(mesh->vertices()[i * 3], Vec3(x, 3.0f, 0.0f)) << "full red lifts column " << i << " by the amplitude";
        EXPECT_EQ(mesh->vertices()[i * 3 + 1], Vec3(x, 2.5f, 0.0f)) << "the band is WaveThickness deep";
        EXPECT_EQ(mesh->vertices()[i * 3 + 2], Vec3(x, -3.0f, 0.0f)) << "the sea is SeaDepth deep";
    }

    water->NoiseTex = engine::Ref<engine::Texture>(Noise(0.5f));
    frame();
    // Vertex 6 is the top of column 2. Eight bits cannot hold one half exactly: 128 / 255 would
    // give a height of about 0.012, which the tolerance allows.
    EXPECT_NEAR(mesh->vertices()[6].y, 0.0f, 0.02f) << "half red leaves the surface at rest";
}

TEST_F(WaterTest, TheNoiseScrollsWithTimeAndRepeatsPastItsEdge) {
    Quarn_Water* water = MakeWater();
    water->WaveCount = 2;
    water->WaveSpeed = 0.5f;
    water->WaveFrequency = 1.0f;  // every column reads the same texel column, one whole texture apart
    // Row 0 is dark and row 1 bright, with centres at 0.25 and 0.75 of the texture's height.
    // Reading at a centre gives the pure row value, without blending in the other row.
    engine::Texture* noise = engine::Texture::create(2, 2);
    noise->setPixel(0, 0, engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    noise->setPixel(1, 0, engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    noise->setPixel(0, 1, engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    noise->setPixel(1, 1, engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    water->NoiseTex = engine::Ref<engine::Texture>(noise);
    water->WaveAge = 0.25f - 0.5f * 0.02f;  // reaches the bottom row's centre in one frame

    frame();
    EXPECT_NEAR(water->WaveAge, 0.25f, 1e-5f) << "WaveAge grows by WaveSpeed per second";
    engine::Mesh* mesh = water->WaveMesh();
    // The test sets no WaveAmplitude, so the heights −1 and 1 rely on its default being 1.
    for (int i = 0; i <= 2; ++i)
        EXPECT_NEAR(mesh->vertices()[i * 3].y, -1.0f, 1e-3f) << "column " << i << " reads the dark row, whole textures apart";

    // One frame adds 0.5 × 0.02 = 0.01, so starting at 0.74 lands on the bright row's centre.
    water->WaveAge = 0.75f - 0.5f * 0.02f;
    frame();
    EXPECT_NEAR(mesh->vertices()[0].y, 1.0f, 1e-3f) << "the bright row lifts the surface";
    // This lands on 1.25, which wraps to 0.25, the dark row again. Clamping at the edge would read
    // the bright row and give 1.
    water->WaveAge = 1.25f - 0.5f * 0.02f;
    frame();
    EXPECT_NEAR(mesh->vertices()[0].y, -1.0f, 1e-3f) << "past the top edge the noise starts over";
}
