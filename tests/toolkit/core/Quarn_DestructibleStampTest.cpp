// Stamping: bounds and clamping, degenerate rectangles, hardness and density arithmetic, the
// message rectangle, the live texture edit with one upload, StampAll's registry walk, slicing and
// alpha look-ups. The test destructible maps world units to pixels one to one.
#include <vector>

#include "ToolkitCoreFixture.h"

using namespace toolkittest;
using engine::Mat4;
using engine::Texture;
using engine::Vec2;

namespace {

class StampTest : public ToolkitCoreFixture {
protected:
    void SetUp() override {
        ToolkitCoreFixture::SetUp();
        solid = SolidTexture(4, 4, 255);
    }
    Texture* solid = nullptr;
};

}  // namespace

TEST_F(StampTest, SingleRowOrColumnAfterFlooringChangesNothing) {
    TestDestructible* d = MakeDestructible(32, 32, 200);
    (void)d->AlphaTex();
    const long long uploads = deviceStats().uploadCalls;
    // The square covers pixels 10.2..20.7 x 5.0..5.9: rows floor to 5..5.
    d->Stamp(RectMatrix(10.2f, 5.0f, 20.7f, 5.9f), solid, 1.0f);
    // The same turned on its side: columns floor to 7..7.
    d->Stamp(RectMatrix(7.1f, 2.0f, 7.8f, 30.0f), solid, 1.0f);
    EXPECT_EQ(d->AlphaData(), std::vector<std::uint8_t>(32 * 32, 200)) << "no pixel changes";
    EXPECT_TRUE(Log(d)->names.empty()) << "no message";
    EXPECT_EQ(deviceStats().uploadCalls, uploads) << "no upload";
}

TEST_F(StampTest, StampOutsideDoesNothingAndHalfOutsideIsClamped) {
    TestDestructible* d = MakeDestructible(16, 16, 200);
    d->Stamp(RectMatrix(-20.0f, -20.0f, -12.0f, -12.0f), solid, 1.0f);
    d->Stamp(RectMatrix(40.0f, 2.0f, 48.0f, 10.0f), solid, 1.0f);
    EXPECT_TRUE(Log(d)->names.empty()) << "entirely outside: clamps to a degenerate rectangle";

    d->Stamp(Vec2(0.0f, 0.0f), Vec2(8.0f, 8.0f), 0.0f, solid, 1.0f);
    ASSERT_EQ(Log(d)->rects.size(), 1u) << "one modification message";
    EXPECT_EQ(Log(d)->rects[0], (Quarn_Rect{0, 4, 0, 4})) << "bounds clamped to the data (x -4..4 → 0..4)";
    // Pixel corners are tested against the half-open square [-4, 4): column and row 4 stay.
    EXPECT_EQ(d->FastGetAlpha(0, 0), 0) << "inside the stamp";
    EXPECT_EQ(d->FastGetAlpha(3, 3), 0) << "inside the stamp";
    EXPECT_EQ(d->FastGetAlpha(4, 2), 200) << "corner on the square's closed edge is outside";
    EXPECT_EQ(d->FastGetAlpha(2, 4), 200) << "corner on the square's closed edge is outside";
    EXPECT_EQ(d->FastGetAlpha(8, 8), 200) << "far from the stamp";
    EXPECT_EQ(Log(d)->names, std::vector<std::string>{"OnAlphaTexModified"}) << "no replacement message";
}

TEST_F(StampTest, HardnessArithmetic) {
    struct Case {
        const char* what;
        float hardness;
        std::uint8_t stampAlpha;
        std::uint8_t before;
        std::uint8_t after;
    };
    const Case cases[] = {
        {"full hardness empties", 1.0f, 255, 200, 0},
        {"half hardness removes trunc(127.5)", 0.5f, 255, 200, 73},
        {"empty stays empty", 0.5f, 255, 0, 0},
        {"negative hardness adds up to 255", -1.0f, 255, 200, 255},
        {"a half-transparent stamp removes 128", 1.0f, 128, 200, 72},
        {"hardness above 1 removes more", 2.0f, 64, 200, 72},
        {"a clear stamp removes nothing", 1.0f, 0, 200, 200},
    };
    for (const Case& c : cases) {
        TestDestructible* d = MakeDestructible(8, 8, c.before);
        d->Stamp(RectMatrix(0.0f, 0.0f, 8.0f, 8.0f), SolidTexture(2, 2, c.stampAlpha), c.hardness);
        EXPECT_EQ(d->FastGetAlpha(3, 5), c.after) << c.what;
        EXPECT_EQ(d->AlphaTex()->bytes()[3 + 5 * 8], c.after) << c.what << ": the texture follows the data";
    }
}

TEST_F(StampTest, DensityMapScalesTheRemovalAtThePixelsPlaceInTheOriginal) {
    // Density over a 4-pixel-wide original: columns 0 and 1 weigh 100/255, column 2 is immune.
    Texture* density = engine::Texture::create(4, 1, engine::TextureFormat::Alpha8);
    density->bytes()[0] = 100;
    density->bytes()[1] = 100;
    density->bytes()[2] = 255;
    density->bytes()[3] = 0;
    TestDestructible* d = MakeDestructible(4, 2, 200);
    d->DensityTex = density;
    d->Stamp(RectMatrix(0.0f, 0.0f, 4.0f, 2.0f), solid, 0.5f);
    // (1 − 100/255) × 0.5 × 255 = 77.5 → 77 removed.
    EXPECT_EQ(d->FastGetAlpha(0, 0), 123) << "partial density";
    EXPECT_EQ(d->FastGetAlpha(2, 1), 200) << "density 1 is immune";
    EXPECT_EQ(d->FastGetAlpha(3, 1), 73) << "density 0 removes trunc(0.5 x 255)";

    // A piece cropped from columns 2..3 reads the density of its place in the original.
    const std::vector<std::uint8_t> crop(4, 200);
    d->SubsetAlphaWith(crop, 2, 2, 2, 0);
    d->Stamp(RectMatrix(0.0f, 0.0f, 2.0f, 2.0f), solid, 1.0f);
    EXPECT_EQ(d->FastGetAlpha(0, 0), 200) << "piece column 0 is original column 2: immune";
    EXPECT_EQ(d->FastGetAlpha(1, 0), 0) << "piece column 1 is original column 3";
}

TEST_F(StampTest, StampsWithAndWithoutADensityMapOfZeroAgree) {
    // A soft, turned stamp with a fractional hardness: the per-pixel path taken with a density map
    // and the table path taken without one must give the same bytes.
    Texture* soft = engine::Texture::create(16, 16, engine::TextureFormat::RGBA8);
    for (int p = 0; p < 256; ++p) soft->bytes()[p * 4 + 3] = static_cast<std::uint8_t>(p * 37 % 256);
    Texture* zeroDensity = engine::Texture::create(4, 4, engine::TextureFormat::Alpha8);
    TestDestructible* plain = MakeDestructible(48, 48, 230, "Plain");
    TestDestructible* weighed = MakeDestructible(48, 48, 230, "Weighed");
    weighed->DensityTex = zeroDensity;
    for (float hardness : {0.37f, 1.0f, -0.6f, 3.0f}) {
        plain->Stamp(Vec2(24.0f, 22.0f), Vec2(30.0f, 20.0f), 33.0f, soft, hardness);
        weighed->Stamp(Vec2(24.0f, 22.0f), Vec2(30.0f, 20.0f), 33.0f, soft, hardness);
        EXPECT_EQ(plain->AlphaData(), weighed->AlphaData()) << "hardness " << hardness << ": same bytes";
    }
    EXPECT_NE(plain->AlphaData(), std::vector<std::uint8_t>(48 * 48, 230)) << "the stamps changed pixels";
    EXPECT_EQ(std::vector<std::uint8_t>(weighed->AlphaTex()->bytes().begin(), weighed->AlphaTex()->bytes().end()),
              weighed->AlphaData())
        << "the texture follows on the per-pixel path too";
}

TEST_F(StampTest, StampEditsTheLiveTextureAndUploadsOnlyTheChangedRowsOnce) {
    TestDestructible* d = MakeDestructible(64, 32, 255);
    Texture* t = d->AlphaTex();
    ASSERT_NE(t, nullptr) << "texture exists before the stamp";
    deviceStats().reset();
    d->Stamp(RectMatrix(10.0f, 4.0f, 20.0f, 12.0f), solid, 1.0f);
    EXPECT_EQ(d->AlphaTex(), t) << "the texture is edited, not rebuilt";
    EXPECT_FALSE(d->IsDirty()) << "the texture stays in step with the data";
    EXPECT_EQ(deviceStats().uploadCalls, 1) << "one upload per stamp";
    EXPECT_EQ(deviceStats().uploadedRows, 9) << "rows 4..12 only";
    EXPECT_EQ(std::vector<std::uint8_t>(t->bytes().begin(), t->bytes().end()), d->AlphaData())
        << "texture bytes equal the data";
    EXPECT_EQ(d->SolidPixelCount(), 64 * 32 - 10 * 8) << "the solid count was cleared and recounted";
}

TEST_F(StampTest, StampAllFollowsLayersAndSkipsIndestructibleAndDisabledObjects) {
    TestDestructible* a = MakeDestructible(8, 8, 255, "A", 0);
    TestDestructible* b = MakeDestructible(8, 8, 255, "B", 3);
    TestDestructible* hard = MakeDestructible(8, 8, 255, "Hard", 0);
    TestDestructible* off = MakeDestructible(8, 8, 255, "Off", 0);
    hard->Indestructible = true;
    off->setEnabled(false);
    const Mat4 m = RectMatrix(0.0f, 0.0f, 8.0f, 8.0f);

    Quarn_Destructible::StampAll(m, solid, 1.0f, engine::LayerMask::none());
    for (TestDestructible* d : {a, b, hard, off})
        EXPECT_EQ(d->FastGetAlpha(1, 1), 255) << d->object().name() << ": layer mask 0 stamps nothing";

    Quarn_Destructible::StampAll(m, solid, 1.0f, engine::LayerMask::only(3));
    EXPECT_EQ(a->FastGetAlpha(1, 1), 255) << "layer 0 is outside the mask";
    EXPECT_EQ(b->FastGetAlpha(1, 1), 0) << "layer 3 is inside the mask";

    Quarn_Destructible::StampAll(m, solid, 1.0f, engine::LayerMask::all());
    EXPECT_EQ(a->FastGetAlpha(1, 1), 0) << "-1 stamps every enabled destructible";
    EXPECT_EQ(hard->FastGetAlpha(1, 1), 255) << "indestructible objects are skipped";
    EXPECT_EQ(off->FastGetAlpha(1, 1), 255) << "disabled objects are not in the registry";

    const std::size_t messages = Log(a)->names.size();
    Quarn_Destructible::StampAll(m, nullptr, 1.0f);
    Quarn_Destructible::StampAll(Vec2(4.0f, 4.0f), Vec2(8.0f, 8.0f), 0.0f, nullptr, 1.0f);
    Quarn_Destructible::SliceAll(Vec2(0.0f, 0.0f), Vec2(8.0f, 8.0f), 2.0f, nullptr, 1.0f);
    EXPECT_EQ(Log(a)->names.size(), messages) << "no stamp texture, no stamp";
}

TEST_F(StampTest, StampAllWalksACopyWhileReceiversChangeTheRegistry) {
    TestDestructible* first = MakeDestructible(8, 8, 255, "First");
    TestDestructible* second = MakeDestructible(8, 8, 255, "Second");
    TestDestructible* third = MakeDestructible(8, 8, 255, "Third");
    TestDestructible* late = nullptr;
    // While the first object is stamped, the second is destroyed at once and a new one appears.
    Log(first)->onModified = [&] {
        engine::Scene::active().destroyImmediate(&second->object());
        late = MakeDestructible(8, 8, 255, "Late");
    };
    Quarn_Destructible::StampAll(RectMatrix(0.0f, 0.0f, 8.0f, 8.0f), solid, 1.0f);
    EXPECT_EQ(first->FastGetAlpha(2, 2), 0) << "stamped";
    EXPECT_EQ(third->FastGetAlpha(2, 2), 0) << "the walk goes on past the destroyed entry";
    ASSERT_NE(late, nullptr) << "the receiver ran";
    EXPECT_EQ(late->FastGetAlpha(2, 2), 255) << "an object enabled during the walk is not stamped";
}

TEST_F(StampTest, StampPlacementTurnsAndScalesTheSquare) {
    TestDestructible* d = MakeDestructible(40, 40, 255);
    // 4 wide and 16 tall, turned by 90 degrees: 16 wide and 4 tall around (20, 20).
    d->Stamp(Vec2(20.0f, 20.0f), Vec2(4.0f, 16.0f), 90.0f, solid, 1.0f);
    ASSERT_EQ(Log(d)->rects.size(), 1u) << "one message";
    EXPECT_EQ(Log(d)->rects[0], (Quarn_Rect{12, 28, 18, 22})) << "the turned square's bounds";
    EXPECT_EQ(d->FastGetAlpha(13, 19), 0) << "inside the turned stamp";
    EXPECT_EQ(d->FastGetAlpha(20, 25), 255) << "where the unturned stamp would have reached";

    d->Stamp(Vec2(5.0f, 5.0f), Vec2(0.0f, 0.0f), 0.0f, solid, 1.0f);
    EXPECT_EQ(Log(d)->rects.size(), 1u) << "a stamp of size (0, 0) does nothing";
}

TEST_F(StampTest, SliceCutsAlongTheLineWithTheThicknessAcross) {
    TestDestructible* d = MakeDestructible(32, 32, 255);
    Quarn_Destructible::SliceAll(Vec2(4.0f, 16.0f), Vec2(28.0f, 16.0f), 4.0f, solid, 1.0f);
    ASSERT_EQ(Log(d)->rects.size(), 1u) << "one stamp";
    EXPECT_EQ(Log(d)->rects[0], (Quarn_Rect{4, 28, 14, 18})) << "24 long along x, 4 thick along y";
    EXPECT_EQ(d->FastGetAlpha(16, 15), 0) << "on the cut";
    EXPECT_EQ(d->FastGetAlpha(5, 16), 0) << "near the start";
    EXPECT_EQ(d->FastGetAlpha(16, 20), 255) << "beside the cut";
    EXPECT_EQ(d->FastGetAlpha(2, 16), 255) << "before the start";
}

TEST_F(StampTest, AlphaLookUpsFloorCoordinatesAndFollowTheRegistry) {
    TestDestructible* a = MakeDestructible(4, 4, 0, "A", 0);
    TestDestructible* b = MakeDestructible(8, 8, 0, "B", 2);
    a->FastSetAlpha(1, 2, 90);
    b->FastSetAlpha(1, 2, 50);
    b->FastSetAlpha(6, 6, 60);
    std::uint8_t alpha = 1;
    EXPECT_TRUE(a->GetAlpha(Vec2(1.9f, 2.1f), alpha)) << "inside";
    EXPECT_EQ(alpha, 90) << "pixel (1, 2)";
    EXPECT_FALSE(a->GetAlpha(Vec2(-0.5f, 1.0f), alpha)) << "x = -0.5 floors to -1: outside";
    EXPECT_FALSE(a->GetAlpha(Vec2(4.0f, 1.0f), alpha)) << "x = width is outside";
    EXPECT_EQ(a->GetAlpha(Vec2(9.0f, 9.0f)), 0) << "outside reads 0";

    EXPECT_EQ(Quarn_Destructible::GetAlphaAll(Vec2(1.5f, 2.5f)), 90) << "the first registered object answers";
    EXPECT_EQ(Quarn_Destructible::GetAlphaAll(Vec2(6.5f, 6.5f)), 60) << "only B covers (6, 6)";
    EXPECT_EQ(Quarn_Destructible::GetAlphaAll(Vec2(1.5f, 2.5f), engine::LayerMask::only(2)), 50)
        << "the layer mask skips A";
    EXPECT_FALSE(Quarn_Destructible::GetAlphaAll(Vec2(-3.0f, 2.0f), alpha)) << "nobody covers the point";
    a->DestroyAlphaTex();
    EXPECT_FALSE(a->GetAlpha(Vec2(1.5f, 2.5f), alpha)) << "no data, no alpha";
}
