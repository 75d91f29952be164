// The destructible sprite: the sprite mappings (exact numbers), the world-to-pixel matrix, the
// default material rule, taking the alpha on the first frame tick, and the property block
// filled just before drawing.
#include <vector>

#include "ToolkitCoreFixture.h"
#include "engine/render/Materials.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using namespace toolkittest;
using engine::Material;
using engine::RectF;
using engine::Sprite;
using engine::SpriteRenderer;
using engine::Texture;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

// Allows for single-precision error in values of about unit size. Comparisons in pixels pass a
// wider tolerance of their own.
constexpr float kTol = 1e-5f;

class DestructibleSpriteTest : public ToolkitCoreFixture {
protected:
    /// A 100 x 50 RGBA8 texture, alpha 255 except a clear left column.
    static Texture* SlabTexture() {
        Texture* t = SolidTexture(100, 50, 255);
        // A pixel takes four bytes with alpha as the fourth, and y * 100 is the first pixel of row
        // y. Clearing that column makes the left edge recognisable and leaves 99 x 50 solid
        // pixels.
        for (int y = 0; y < 50; ++y) t->bytes()[(y * 100) * 4 + 3] = 0;
        return t;
    }

    /// An object with a sprite renderer showing `sprite` (none when null) and a destructible sprite.
    Quarn_DestructibleSprite* MakeSpriteObject(Sprite* sprite, const std::string& name = "Slab") {
        engine::SceneObject* o = scene().createObject(name);
        auto* r = o->addComponent<SpriteRenderer>();
        r->sprite = engine::Ref<Sprite>(sprite);
        // The log sits on the same object to record the modification messages, which the stamp
        // test counts.
        o->addComponent<MessageLog>();
        return o->addComponent<Quarn_DestructibleSprite>();
    }

    static void ExpectVec(Vec3 got, Vec3 want, const char* what, float tol = kTol) {
        EXPECT_NEAR(got.x, want.x, tol) << what << ": x";
        EXPECT_NEAR(got.y, want.y, tol) << what << ": y";
        EXPECT_NEAR(got.z, want.z, tol) << what << ": z";
    }
    static void ExpectVec(Vec2 got, Vec2 want, const char* what, float tol = kTol) {
        // Both sides get the same z, so that part of the comparison passes and only x and y count.
        ExpectVec(Vec3(got, 1.0f), Vec3(want, 1.0f), what, tol);
    }
};

}  // namespace

TEST_F(DestructibleSpriteTest, UnpackedSpriteMapsOnePixelToOneAlphaPixel) {
    Sprite* sprite = Sprite::create(SlabTexture(), RectF{0, 0, 100, 50});
    Quarn_DestructibleSprite* d = MakeSpriteObject(sprite);
    d->ReplaceAlphaWith(sprite);
    ASSERT_EQ(d->AlphaWidth(), 100) << "alpha from the sprite";
    // At 100 pixels per unit the sprite is 1 x 0.5 units around its centre, so one of its 100
    // columns is 0.01 wide and the lower left corner lies at (-0.5, -0.25).
    ExpectVec(d->CalculateAlphaTexScale(), Vec3(0.01f, 0.01f, 1.0f), "alpha pixel size");
    ExpectVec(d->CalculateAlphaTexOffset(), Vec3(-0.5f, -0.25f, 1.0f), "offset is B.min");
    ExpectVec(d->CalculateAlphaScale(sprite), Vec2(1.0f, 1.0f), "_AlphaScale");
    ExpectVec(d->CalculateAlphaOffset(sprite), Vec2(0.0f, 0.0f), "_AlphaOffset");

    d->HalveAlphaTex();
    ASSERT_EQ(d->AlphaWidth(), 50) << "halved";
    ExpectVec(d->CalculateAlphaTexScale(), Vec3(0.02f, 0.02f, 1.0f), "halved alpha pixel size");
    // Fewer pixels cover the same area. The world size of a pixel doubles, while the shader works
    // in 0..1 coordinates and sees no change.
    ExpectVec(d->CalculateAlphaScale(sprite), Vec2(1.0f, 1.0f), "halved _AlphaScale stays");
}

TEST_F(DestructibleSpriteTest, SplitPieceStartsTenSpritePixelsRightInBothMappings) {
    Sprite* sprite = Sprite::create(SlabTexture(), RectF{0, 0, 100, 50});
    Quarn_DestructibleSprite* d = MakeSpriteObject(sprite);
    d->ReplaceAlphaWith(sprite);
    // The piece keeps 90 of the 100 columns, starting at column 10. In the world that is -0.5 + 10
    // x 0.01 = -0.4; for the shader it is 10 / 100 = 0.1.
    d->SubsetAlphaWith(std::vector<std::uint8_t>(90 * 50, 255), 90, 50, 10, 0);
    ExpectVec(d->CalculateAlphaTexScale(), Vec3(0.01f, 0.01f, 1.0f), "pixel size unchanged");
    ExpectVec(d->CalculateAlphaTexOffset(), Vec3(-0.4f, -0.25f, 1.0f), "world: 10 pixels right of B.min");
    ExpectVec(d->CalculateAlphaOffset(sprite), Vec2(0.1f, 0.0f), "shader: texture column 10");
    ExpectVec(d->CalculateAlphaScale(sprite), Vec2(100.0f / 90.0f, 1.0f), "shader: 90 columns span 0..1");
}

TEST_F(DestructibleSpriteTest, PackedSpriteRoundsTheOffsetsDifferently) {
    // A 100 x 50 sprite trimmed to 60 x 40, packed at (30.5, 20) of a 256 x 128 atlas, kept part at (10, 5).
    Texture* atlas = SolidTexture(256, 128, 255);
    Sprite* sprite = engine::AssetStore::adopt(
        Sprite::makePacked(atlas, RectF{0, 0, 100, 50}, RectF{30.5f, 20, 60, 40}, Vec2(10, 5)));
    Quarn_DestructibleSprite* d = MakeSpriteObject(sprite);
    d->ReplaceAlphaWith(sprite);
    EXPECT_EQ(d->AlphaWidth(), 60) << "floor of the packed width";
    EXPECT_EQ(d->AlphaHeight(), 40) << "floor of the packed height";
    ExpectVec(d->CalculateAlphaTexScale(), Vec3(0.01f, 0.01f, 1.0f), "alpha pixel size");
    // The trimmed part starts (10, 5) pixels into the sprite, so (-0.5, -0.25) moves by (0.1,
    // 0.05).
    ExpectVec(d->CalculateAlphaTexOffset(), Vec3(-0.4f, -0.2f, 1.0f), "B.min + Q");
    // The shader's coordinates span the whole atlas, so the scale is the atlas size divided by the
    // kept part, not by the untrimmed sprite.
    ExpectVec(d->CalculateAlphaScale(sprite), Vec2(256.0f / 60.0f, 128.0f / 40.0f), "_AlphaScale");
    ExpectVec(d->CalculateAlphaOffset(sprite), Vec2(31.0f / 256.0f, 20.0f / 128.0f), "_AlphaOffset rounds P.x up");
}

TEST_F(DestructibleSpriteTest, HalvedPackedPieceUsesShiftsAndFractionalPixelRatios) {
    // An odd packed width of 61 halves to 30 with a shift of 1; the piece then starts 3 alpha
    // pixels in, 3 x 61/30 = 6.1 sprite pixels.
    Texture* atlas = SolidTexture(256, 128, 255);
    Sprite* sprite = engine::AssetStore::adopt(
        Sprite::makePacked(atlas, RectF{0, 0, 100, 50}, RectF{30.5f, 20, 61, 40}, Vec2(10, 5)));
    Quarn_DestructibleSprite* d = MakeSpriteObject(sprite);
    d->ReplaceAlphaWith(sprite);
    d->HalveAlphaTex();
    // Two times 30 covers only 60 of the 61 columns; the shift records the one left over, and the
    // mappings below need it.
    ASSERT_EQ(d->AlphaShiftX(), 1.0f) << "odd width leaves a shift";
    d->SubsetAlphaWith(std::vector<std::uint8_t>(27 * 20, 255), 27, 20, 3, 0);
    // The width counts as 61 plus the shift, 62 sprite pixels over 30 alpha pixels. The even
    // height has no shift, so 40 / 20 = 2 pixels give 0.02.
    ExpectVec(d->CalculateAlphaTexScale(), Vec3(0.01f * 62.0f / 30.0f, 0.02f, 1.0f), "alpha pixel size");
    ExpectVec(d->CalculateAlphaTexOffset(), Vec3(-0.5f + 15.6f / 100.0f, -0.2f, 1.0f),
              "world: ceil(Q.x) + 6.1 - 0.5 sprite pixels from B.min");
    // The factor 30 / 27 is the crop: the piece keeps 27 of the 30 halved columns. The height was
    // not cropped and stays at 128 / 40 = 3.2.
    ExpectVec(d->CalculateAlphaScale(sprite), Vec2(256.0f / 62.0f * 30.0f / 27.0f, 3.2f), "_AlphaScale");
    // Here 36.6 rounds up to 37 before the half is taken off. The world offset above rounds only
    // the 10 and then adds 6.1, so the two formulas cannot be merged.
    ExpectVec(d->CalculateAlphaOffset(sprite), Vec2(36.5f / 256.0f, 20.0f / 128.0f),
              "shader: ceil(30.5 + 6.1) - 0.5, the whole sum rounded up");
}

TEST_F(DestructibleSpriteTest, WorldToPixelMatrixFollowsTheObject) {
    Sprite* sprite = Sprite::create(SlabTexture(), RectF{0, 0, 100, 50});
    Quarn_DestructibleSprite* d = MakeSpriteObject(sprite);
    engine::Transform& t = d->object().transform();
    t.setPosition(Vec3(2.0f, 1.0f, 0.0f));
    // Scaled by 2 and centred on (2, 1), the sprite covers x from 1 to 3 and y from 0.5 to 1.5,
    // which the world points below rely on.
    t.setLocalScale(Vec3(2.0f, 2.0f, 1.0f));

    // Taken before any alpha is loaded, since the matrix gains its pixel part once there is data.
    const engine::Mat4 bare = d->WorldToPixelMatrix();
    const engine::Mat4 local = t.worldToLocal();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(bare[c][r], local[c][r], kTol) << "without alpha data: the world-to-local matrix";

    d->ReplaceAlphaWith(sprite);
    // The matrix is fetched anew on each call, so the check after the rotation uses the turned
    // object.
    auto pixel = [&](Vec2 world) {
        const Vec4 p = d->WorldToPixelMatrix() * Vec4(world, 0.0f, 1.0f);
        return Vec2(p.x, p.y);
    };
    // Pixel coordinates run to 100: a tolerance of a thousandth of a pixel.
    ExpectVec(pixel(Vec2(2.0f, 1.0f)), Vec2(50.0f, 25.0f), "the pivot is the image centre", 1e-3f);
    ExpectVec(pixel(Vec2(1.0f, 0.5f)), Vec2(0.0f, 0.0f), "B.min is pixel (0, 0)'s corner", 1e-3f);
    t.setRotation(engine::rotationZ(90.0f));
    // One world unit up is half a local unit along +x after the quarter turn and the scale of 2.
    // That is 50 pixels from the centre, at the right edge.
    ExpectVec(pixel(Vec2(2.0f, 2.0f)), Vec2(100.0f, 25.0f), "turned: local +x points up", 1e-3f);

    // Starts at a value the image does not contain, so 255 can only come from the look-up.
    std::uint8_t alpha = 7;
    EXPECT_TRUE(d->GetAlpha(Vec2(2.0f, 1.5f), alpha)) << "look-up through the sprite";
    EXPECT_EQ(alpha, 255) << "solid inside";
}

TEST_F(DestructibleSpriteTest, DefaultMaterialRule) {
    Sprite* sprite = Sprite::create(SlabTexture(), RectF{0, 0, 100, 50});
    Material* alphaDefault = Quarn_DestructibleSprite::DefaultMaterial();
    ASSERT_NE(alphaDefault, nullptr) << "the toolkit's material exists";
    EXPECT_EQ(alphaDefault->name(), "Sprites-Default (Quarnworks)") << "loaded by name";

    // Has the default material's name but a shader with the alpha texture, to show that the name
    // alone does not trigger the swap.
    Material* maskedNamedDefault = Material::create(engine::Materials::kSpriteDefault, &engine::Shader::alphaMask());
    Material* other = Material::create("Rock Plain");
    struct Case {
        const char* what;
        Material* before;
        Material* after;
    };
    const Case cases[] = {
        {"no material gets the default", nullptr, alphaDefault},
        {"the plain sprite material is swapped", engine::Materials::spriteDefault(), alphaDefault},
        {"a 'Sprites-Default' with _AlphaTex stays", maskedNamedDefault, maskedNamedDefault},
        {"another name stays", other, other},
    };
    for (const Case& c : cases) {
        engine::SceneObject* o = scene().createObject(c.what);
        auto* r = o->addComponent<SpriteRenderer>();
        r->sprite = engine::Ref<Sprite>(sprite);
        // Must come before the destructible sprite is added: the swap is checked right after that,
        // with no frame in between.
        r->setSharedMaterial(c.before);
        o->addComponent<Quarn_DestructibleSprite>();
        EXPECT_EQ(r->sharedMaterial(), c.after) << c.what;
    }
}

TEST_F(DestructibleSpriteTest, FirstFrameTickTakesTheAlphaFromTheSprite) {
    Texture* texture = SlabTexture();
    Sprite* sprite = Sprite::create(texture, RectF{0, 0, 100, 50});
    Quarn_DestructibleSprite* fresh = MakeSpriteObject(sprite, "Fresh");
    Quarn_DestructibleSprite* saved = MakeSpriteObject(sprite, "Saved");
    // Data set before the first tick must win over the sprite's, or saved holes would be filled
    // again on loading.
    saved->ReplaceAlphaWith(std::vector<std::uint8_t>(4, 200), 2, 2);
    Quarn_DestructibleSprite* blank = MakeSpriteObject(nullptr, "Blank");
    EXPECT_TRUE(fresh->AlphaData().empty()) << "nothing before the first tick";

    frame();
    EXPECT_EQ(fresh->AlphaData(), Quarn_Helper::ExtractAlphaData(texture)) << "the sprite's alpha";
    EXPECT_EQ(fresh->OriginalSolidPixelCount(), 99 * 50) << "original count: all but the clear column";
    EXPECT_EQ(saved->AlphaWidth(), 2) << "saved data is kept";
    EXPECT_TRUE(blank->AlphaData().empty()) << "no sprite, no data";

    // The tick left the data empty for want of a sprite, and empty data is what makes a later tick
    // try again.
    blank->GetSpriteRenderer()->sprite = engine::Ref<Sprite>(sprite);
    frame();
    EXPECT_EQ(blank->AlphaWidth(), 100) << "a later frame tries again";
}

TEST_F(DestructibleSpriteTest, PropertyBlockIsFilledJustBeforeDrawing) {
    Sprite* sprite = Sprite::create(SlabTexture(), RectF{0, 0, 100, 50});
    Quarn_DestructibleSprite* whole = MakeSpriteObject(sprite, "Whole");
    Quarn_DestructibleSprite* piece = MakeSpriteObject(sprite, "Piece");
    Quarn_DestructibleSprite* bare = MakeSpriteObject(nullptr, "Bare");
    frame();
    // The crop and the sharpness change after one frame has already been drawn, so the second
    // frame shows that the block is refilled and does not keep its first values.
    piece->SubsetAlphaWith(std::vector<std::uint8_t>(90 * 50, 255), 90, 50, 10, 0);
    piece->Sharpness = 3.0f;
    frame();

    const engine::PropertyBlock& w = whole->GetSpriteRenderer()->propertyBlock();
    EXPECT_EQ(w.getTexture("_MainTex"), sprite->texture()) << "main texture";
    EXPECT_EQ(w.getTexture("_AlphaTex"), whole->AlphaTex()) << "alpha texture";
    EXPECT_EQ(w.getVector("_AlphaScale"), Vec4(1, 1, 0, 0)) << "scale";
    EXPECT_EQ(w.getVector("_AlphaOffset"), Vec4(0, 0, 0, 0)) << "offset";
    EXPECT_EQ(w.getFloat("_Sharpness"), 1.0f) << "sharpness";

    const engine::PropertyBlock& p = piece->GetSpriteRenderer()->propertyBlock();
    // The two objects share a sprite but not their alpha, so these values belong in per-object
    // blocks. In a shared material one object would overwrite the other's.
    EXPECT_EQ(p.getTexture("_AlphaTex"), piece->AlphaTex()) << "each object its own texture";
    EXPECT_NEAR(p.getVector("_AlphaOffset").x, 0.1f, kTol) << "each object its own offset";
    EXPECT_NEAR(p.getVector("_AlphaScale").x, 100.0f / 90.0f, kTol) << "each object its own scale";
    EXPECT_EQ(p.getFloat("_Sharpness"), 3.0f) << "each object its own sharpness";
    EXPECT_FALSE(bare->GetSpriteRenderer()->hasPropertyBlock()) << "no sprite, no values";
}

TEST_F(DestructibleSpriteTest, StampThroughTheSpriteCutsWherePlaced) {
    Sprite* sprite = Sprite::create(SlabTexture(), RectF{0, 0, 100, 50});
    Quarn_DestructibleSprite* d = MakeSpriteObject(sprite);
    // The stamp needs pixels to cut, and the sprite's alpha arrives only with the first tick.
    frame();
    // 0.2 world units at 100 pixels per unit around the pivot: about pixels 40..59 x 15..34.
    Quarn_Destructible::StampAll(Vec2(0.0f, 0.0f), Vec2(0.2f, 0.2f), 0.0f, SolidTexture(8, 8, 255), 1.0f);
    // The probes stay one pixel inside the hole and at least three outside it, so the result does
    // not hang on how the border pixels are sampled.
    EXPECT_EQ(d->FastGetAlpha(41, 16), 0) << "inside the hole";
    EXPECT_EQ(d->FastGetAlpha(58, 33), 0) << "inside the hole";
    EXPECT_EQ(d->FastGetAlpha(37, 25), 255) << "left of the hole";
    EXPECT_EQ(d->FastGetAlpha(62, 25), 255) << "right of the hole";
    EXPECT_EQ(d->FastGetAlpha(50, 38), 255) << "above the hole";
    // The log has been listening since the object was created, so taking the alpha in the frame
    // above must not have added a rectangle.
    EXPECT_EQ(d->getComponent<MessageLog>()->rects.size(), 1u) << "one modification message";
}

TEST_F(DestructibleSpriteTest, HalvingSharpensAndReplacingResets) {
    Sprite* sprite = Sprite::create(SlabTexture(), RectF{0, 0, 100, 50});
    Quarn_DestructibleSprite* d = MakeSpriteObject(sprite);
    d->ReplaceAlphaWith(sprite);
    d->CombinedHalveAlphaTex();
    d->CombinedHalveAlphaTex();
    // From 1 the sharpness goes to 2 and then 4, while the width goes from 100 to 50 and then 25.
    EXPECT_EQ(d->Sharpness, 4.0f) << "doubled by each combined halving";
    EXPECT_EQ(d->AlphaWidth(), 25) << "halved twice";
    d->ReplaceAlphaWith(sprite);
    EXPECT_EQ(d->Sharpness, 1.0f) << "replacement resets the sharpness";
}

TEST_F(DestructibleSpriteTest, SpriteRegistryFollowsEnabling) {
    Quarn_DestructibleSprite* a = MakeSpriteObject(nullptr, "A");
    Quarn_DestructibleSprite* b = MakeSpriteObject(nullptr, "B");
    // The order is part of the check, so a registry that sorts or adds at the front would fail
    // here.
    EXPECT_EQ(Quarn_DestructibleSprite::DestructibleSprites, (std::vector<Quarn_DestructibleSprite*>{a, b}))
        << "enabling order";
    a->setEnabled(false);
    EXPECT_EQ(Quarn_DestructibleSprite::DestructibleSprites, (std::vector<Quarn_DestructibleSprite*>{b}))
        << "disabled leaves";
    // The sprite list and the base list are separate, and disabling has to remove the object from
    // both.
    EXPECT_EQ(Quarn_Destructible::Destructibles, (std::vector<Quarn_Destructible*>{b})) << "the base registry too";
}
