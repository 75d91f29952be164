// Sprite quantities (local bounds B, rectangle R, packed rectangle P, packed offset Q, packed
// texture T) for unpacked and atlas-packed sprites, and sprites loaded from image paths.
#include "RenderHeadlessFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::test {

namespace {
class RenderSpriteTest : public RenderHeadlessFixture {};

// Checks each axis separately and names it, so a failure tells which quantity and which coordinate
// is off.
void expectVec(Vec3 got, Vec3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what << ": x";
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what << ": y";
    EXPECT_NEAR(got.z, want.z, 1e-5f) << what << ": z";
}
}  // namespace

TEST_F(RenderSpriteTest, UnpackedSpritesGiveTheirQuantities) {
    Texture* t = Texture::create(100, 50);
    struct Case {
        const char* what;
        RectF rect;
        Vec2 pivot;
        float ppu;
        Vec3 boundsMin, boundsSize;
    };
    // B.min is -pivot * size / ppu and B.size is size / ppu. For the last case that is -(1 * 40) /
    // 10 = -4 and -(1 * 30) / 10 = -3, with size 4 x 3. Where the rectangle sits in the image,
    // here at (20, 10), has no effect on B.
    const Case cases[] = {
        {"whole image, centred, 100 ppu", {0, 0, 100, 50}, {0.5f, 0.5f}, 100, {-0.5f, -0.25f, 0}, {1, 0.5f, 0}},
        {"whole image, pivot bottom-left, 50 ppu", {0, 0, 100, 50}, {0, 0}, 50, {0, 0, 0}, {2, 1, 0}},
        {"part of the image, pivot top-right, 10 ppu", {20, 10, 40, 30}, {1, 1}, 10, {-4, -3, 0}, {4, 3, 0}},
    };
    for (const Case& c : cases) {
        auto s = Sprite::make(t, c.rect, c.pivot, c.ppu);
        expectVec(s->bounds().min, c.boundsMin, std::string(c.what) + ": B.min");
        expectVec(s->bounds().size, c.boundsSize, std::string(c.what) + ": B.size");
        EXPECT_EQ(s->rect(), c.rect) << c.what << ": expected R as given";
        EXPECT_EQ(s->textureRect(), c.rect) << c.what << ": expected P = R when unpacked";
        EXPECT_EQ(s->textureRectOffset(), Vec2(0, 0)) << c.what << ": expected Q = (0, 0) when unpacked";
        EXPECT_EQ(s->texture(), t) << c.what << ": expected T to be the image's texture";
        EXPECT_FALSE(s->packed()) << c.what << ": expected an unpacked sprite";
    }
    // Texture coordinates are R's corners divided by the 100 x 50 texture: (20 / 100, 10 / 50) =
    // (0.2, 0.2) and (60 / 100, 40 / 50) = (0.6, 0.8). Entries 0 and 2 of both arrays are
    // diagonally opposite corners.
    auto part = Sprite::make(t, {20, 10, 40, 30}, {0.5f, 0.5f}, 10);
    Vec2 corners[4], uvs[4];
    part->quad(corners, uvs);
    EXPECT_EQ(uvs[0], Vec2(0.2f, 0.2f)) << "expected the quad's first texture coordinate at R's corner in T";
    EXPECT_EQ(uvs[2], Vec2(0.6f, 0.8f)) << "expected the quad's opposite texture coordinate at R's far corner";
    EXPECT_EQ(corners[0], Vec2(-2.0f, -1.5f)) << "expected the quad's corner at B.min";
}

TEST_F(RenderSpriteTest, FlippedSpritesMirrorAboutThePivot) {
    Texture* t = Texture::create(100, 50);
    SceneObject* o = Scene::active().createObject("Flip");
    // Standing at x 1 makes a mirror about the pivot differ from one about the world's origin.
    o->transform().setPosition({1, 0, 0});
    auto* r = o->addComponent<SpriteRenderer>();
    r->sprite = Ref<Sprite>(Sprite::create(t, {0, 0, 100, 50}, {0, 0}, 100));
    struct Case { bool x, y; Vec3 lo, hi; };
    // The pivot is the bottom-left corner, so a flip moves the sprite to the other side of it
    // rather than mirroring it in place. With flipX the local x range 0 to 1 becomes -1 to 0,
    // which is 0 to 1 in the world.
    const Case cases[] = {{false, false, {1, 0, 0}, {2, 0.5f, 0}}, {true, false, {0, 0, 0}, {1, 0.5f, 0}},
                          {false, true, {1, -0.5f, 0}, {2, 0, 0}}, {true, true, {0, -0.5f, 0}, {1, 0, 0}}};
    for (const Case& c : cases) {
        r->flipX = c.x;
        r->flipY = c.y;
        Vec3 w[4];
        ASSERT_TRUE(r->worldCorners(w)) << "expected corners for a sprite";
        // Takes the extremes of all four corners, because a flip changes which of them is the
        // lowest.
        Vec3 lo = glm::min(glm::min(w[0], w[1]), glm::min(w[2], w[3]));
        Vec3 hi = glm::max(glm::max(w[0], w[1]), glm::max(w[2], w[3]));
        const std::string what = std::string("flipX ") + (c.x ? "on" : "off") + ", flipY " + (c.y ? "on" : "off");
        expectVec(lo, c.lo, what + ": lowest corner");
        expectVec(hi, c.hi, what + ": highest corner");
        // Adding the position is enough to reach world space, as the object is neither rotated nor
        // scaled.
        expectVec(r->localBounds().min + Vec3(1, 0, 0), c.lo, what + ": local bounds follow the drawn quad");
    }
}

TEST_F(RenderSpriteTest, PackedSpritesKeepRAndPivotWhileTrimmedToP) {
    // 100 x 50 with colour only in x 10..59, y 5..44; and a fully solid 30 x 20.
    Texture* a = Texture::create(100, 50);
    // Each pixel's colour comes from its own position, so a copy shifted by a single pixel would
    // not match in the comparison below.
    for (int y = 5; y < 45; ++y)
        for (int x = 10; x < 60; ++x) a->setPixel(x, y, Color(x / 100.0f, y / 50.0f, 0.5f, 1));
    Texture* b = Texture::create(30, 20);
    b->fill(Color(0, 1, 0, 1));
    // The empty rectangles select the whole texture: the first sprite's R comes out as 100 x 50.
    const AtlasEntry entries[] = {{"a", a, {}, {0.5f, 0.5f}, 100}, {"b", b, {}, {0, 0}, 10}};
    SpriteAtlas::Result packed = SpriteAtlas::pack(entries, 2, true);
    ASSERT_TRUE(packed.texture) << "expected an atlas";
    ASSERT_EQ(packed.sprites.size(), 2u) << "expected one sprite per entry";
    Sprite* sa = packed.sprites[0];
    Sprite* sb = packed.sprites[1];
    ASSERT_TRUE(sa && sb) << "expected both entries packed";

    EXPECT_TRUE(sa->packed()) << "expected a packed sprite";
    EXPECT_EQ(sa->texture(), packed.texture) << "expected T to be the atlas";
    EXPECT_EQ(sa->rect(), (RectF{0, 0, 100, 50})) << "expected R to stay the source rectangle";
    EXPECT_EQ(sa->textureRect().size(), Vec2(50, 40)) << "expected P trimmed to the coloured part";
    EXPECT_EQ(sa->textureRectOffset(), Vec2(10, 5)) << "expected Q at the coloured part's corner in R";
    expectVec(sa->bounds().min, {-0.5f, -0.25f, 0}, "B of a trimmed sprite stays the full rectangle's");
    EXPECT_EQ(sb->textureRect().size(), Vec2(30, 20)) << "expected a solid sprite not trimmed";
    EXPECT_EQ(sb->textureRectOffset(), Vec2(0, 0)) << "expected Q = 0 for an untrimmed sprite";

    const RectF pa = sa->textureRect(), pb = sb->textureRect();
    // Two rectangles are disjoint if one ends before the other begins on at least one axis.
    // Touching edges count as apart, since xMax and yMax are the first coordinates past the
    // rectangle.
    const bool apart = pa.xMax() <= pb.x || pb.xMax() <= pa.x || pa.yMax() <= pb.y || pb.yMax() <= pa.y;
    EXPECT_TRUE(apart) << "expected the packed rectangles not to overlap";
    EXPECT_LE(pa.xMax(), packed.texture->width()) << "expected P inside T";
    // Samples two opposite corners of the coloured part and one pixel within it, so a wrong offset
    // or a cut-off edge shows.
    for (auto [x, y] : {std::pair{10, 5}, {33, 20}, {59, 44}}) {
        const Color want = a->getPixel(x, y);
        // A source pixel lies in the atlas at P's corner plus its position minus Q. For (59, 44)
        // that is P + (49, 39), the last pixel of the 50 x 40 area.
        const Color got = packed.texture->getPixel(static_cast<int>(pa.x) + x - 10, static_cast<int>(pa.y) + y - 5);
        EXPECT_EQ(toPixel32(got), toPixel32(want)) << "expected source pixel (" << x << ", " << y << ") in the atlas";
    }
    Vec2 corners[4], uvs[4];
    sa->quad(corners, uvs);
    // The pivot is source pixel (50, 25). The trimmed quad starts 10 pixels in, at (10 - 50) / 100
    // = -0.4, and ends in y at (45 - 25) / 100 = 0.2, so the visible part is drawn where it would
    // be without trimming.
    EXPECT_NEAR(corners[0].x, (10 - 50) / 100.0f, 1e-6f) << "expected the drawn quad to start at Q left of the pivot";
    EXPECT_NEAR(corners[2].y, (5 + 40 - 25) / 100.0f, 1e-6f) << "expected the drawn quad to end at Q + P.height";
    EXPECT_NEAR(uvs[0].x, pa.x / packed.texture->width(), 1e-6f) << "expected texture coordinates of P in T";

    // Packs the same entries without trimming: the empty border is now kept, so P covers the full
    // 100 x 50.
    SpriteAtlas::Result untrimmed = SpriteAtlas::pack(entries, 0, false);
    ASSERT_TRUE(untrimmed.sprites[0]) << "expected the untrimmed entry packed";
    EXPECT_EQ(untrimmed.sprites[0]->textureRect().size(), Vec2(100, 50)) << "expected P = R's size untrimmed";
    EXPECT_EQ(untrimmed.sprites[0]->textureRectOffset(), Vec2(0, 0)) << "expected Q = 0 untrimmed";
}

TEST_F(RenderSpriteTest, SpritesFromImagePathsTakeOptionsFromSidecarAndSuffix) {
    writeAsset("img/box.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32">)"
                              R"(<rect width="64" height="32" fill="#ff0000"/></svg>)");
    // There is neither a sidecar nor a suffix here, so the sprite shows the defaults that the
    // later loads override.
    Ref<Sprite> plain = AssetStore::load<Sprite>("img/box.svg");
    ASSERT_TRUE(plain) << "expected a sprite from the image";
    EXPECT_EQ(plain->rect(), (RectF{0, 0, 64, 32})) << "expected the whole image";
    EXPECT_EQ(plain->pivot(), Vec2(0.5f, 0.5f)) << "expected the pivot at the centre";
    EXPECT_EQ(plain->pixelsPerUnit(), 100.0f) << "expected 100 pixels per unit";

    writeAsset("img/tile.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32">)"
                               R"(<rect width="64" height="32" fill="#0000ff"/></svg>)");
    // The sidecar's name is the image's full name plus ".sprite.json". Its width of 128 doubles
    // the 64 x 32 drawing, and the height follows in proportion to 64.
    writeAsset("img/tile.svg.sprite.json", R"({"pixelsPerUnit": 32, "pivot": [0, 1], "width": 128})");
    Ref<Sprite> side = AssetStore::load<Sprite>("img/tile.svg");
    ASSERT_TRUE(side) << "expected a sprite with a sidecar";
    EXPECT_EQ(side->pixelsPerUnit(), 32.0f) << "expected the sidecar's pixels per unit";
    EXPECT_EQ(side->pivot(), Vec2(0, 1)) << "expected the sidecar's pivot";
    EXPECT_EQ(side->rect().size(), Vec2(128, 64)) << "expected the SVG rastered at the sidecar's width";

    // Options are settled one by one: the suffix comes first, then the sidecar, then the default.
    // Here ppu and rect come from the suffix, while the pivot still comes from the sidecar.
    Ref<Sprite> over = AssetStore::load<Sprite>("img/tile.svg?ppu=16&rect=0,0,32,16");
    ASSERT_TRUE(over) << "expected a sprite with a suffix";
    EXPECT_EQ(over->pixelsPerUnit(), 16.0f) << "expected the suffix to win over the sidecar";
    EXPECT_EQ(over->pivot(), Vec2(0, 1)) << "expected the sidecar's pivot where the suffix says nothing";
    EXPECT_EQ(over->rect(), (RectF{0, 0, 32, 16})) << "expected the suffix's rectangle";
    // The suffix changes only how the sprite uses the image, not how it is rastered, so a second
    // texture would be a waste.
    EXPECT_EQ(over->texture(), side->texture()) << "expected sprites differing in sprite options to share a texture";

    Log::Capture log;
    // Bad options are dropped singly and don't fail the load. This image has no sidecar, so ppu
    // falls back to 100.
    Ref<Sprite> bad = AssetStore::load<Sprite>("img/box.svg?ppu=-3&colour=red");
    ASSERT_TRUE(bad) << "expected a sprite despite bad options";
    EXPECT_EQ(bad->pixelsPerUnit(), 100.0f) << "expected a bad value skipped";
    EXPECT_TRUE(log.contains(LogLevel::Warning, "colour=red")) << "expected an unknown option logged";
    // A missing image, unlike a bad option, gives an empty reference, so callers have to test the
    // result before using it.
    EXPECT_FALSE(AssetStore::load<Sprite>("img/missing.svg")) << "expected no sprite for a missing image";
}

}  // namespace engine::test
