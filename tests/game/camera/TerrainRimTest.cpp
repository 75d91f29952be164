// The burnt rim: a darker copy of the terrain drawn behind it through the terrain's own mask.
#include "engine/render/PropertyBlock.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/camera/TerrainRim.h"
#include "tests/game/camera/ViewFixture.h"

namespace {

// Sets up a terrain and its rim child without the destructible that normally supplies the mask. A
// test hands over the mask itself through giveMask, then either calls Follow directly or runs a
// frame, and reads what has arrived in the rim's renderer.
class TerrainRimTest : public ViewFixture {
protected:
    /// A terrain object drawn with a sprite, and a rim child under it.
    struct Terrain {
        engine::SpriteRenderer* renderer = nullptr;
        engine::SpriteRenderer* rimRenderer = nullptr;
        TerrainRim* rim = nullptr;
        // Created with the terrain but not attached to it; the terrain stays unmasked until this
        // is passed to giveMask.
        engine::Texture* mask = nullptr;
    };

    // Leaves the terrain without a property block, which is the state the first test starts from.
    Terrain makeTerrain(const std::string& name, int sortingOrder) {
        Terrain t;
        engine::SceneObject* o = scene().createObject(name);
        t.renderer = o->addComponent<engine::SpriteRenderer>();
        engine::Texture* picture = engine::Texture::create(8, 4);
        t.renderer->sprite = engine::Sprite::create(picture, {0, 0, 8, 4});
        t.renderer->sortingOrder = sortingOrder;
        engine::SceneObject* child = scene().createObject("Rim");
        // The rim finds the renderer it copies through its parent, so this link must be in place
        // before the first Follow.
        child->setParent(o);
        t.rimRenderer = child->addComponent<engine::SpriteRenderer>();
        t.rim = child->addComponent<TerrainRim>();
        // The same 8 x 4 size as the picture, but one alpha channel instead of colour.
        t.mask = engine::Texture::create(8, 4, engine::TextureFormat::Alpha8);
        return t;
    }

    /// What the terrain's destructible sprite hands its renderer before drawing.
    static void giveMask(const Terrain& t, engine::Texture* mask, engine::Vec4 scale) {
        engine::PropertyBlock block;
        block.setTexture("_MainTex", t.renderer->sprite->texture());
        block.setTexture("_AlphaTex", mask);
        block.setVector("_AlphaScale", scale);
        // Offset and sharpness are the same for all terrains here, and the offset is not zero, so
        // a rim that forgot to copy it would be caught.
        block.setVector("_AlphaOffset", {0.25f, 0.0f, 0.0f, 0.0f});
        block.setFloat("_Sharpness", 4.0f);
        t.renderer->setPropertyBlock(block);
    }
};

}  // namespace

TEST_F(TerrainRimTest, DrawsNothingUntilTheTerrainHasAMask) {
    Terrain t = makeTerrain("Map", 0);
    // Follow reports whether there was something to copy; on false it also takes the sprite off
    // the rim's renderer, so both are checked.
    EXPECT_FALSE(t.rim->Follow()) << "expected no copy without the terrain's alpha mask";
    EXPECT_EQ(t.rimRenderer->sprite.get(), nullptr) << "expected the copy to have no sprite, so that it draws nothing";

    giveMask(t, t.mask, {1, 1, 0, 0});
    ASSERT_TRUE(t.rim->Follow()) << "expected the copy to follow once the mask is there";
    // The mask goes away again (a terrain whose destructible was removed).
    t.renderer->clearPropertyBlock();
    // The rim holds a sprite from the successful call above, so this one has to clear it actively
    // and not merely skip the copy. A sprite left behind would be drawn without holes.
    EXPECT_FALSE(t.rim->Follow()) << "expected the copy to stop with the mask";
    EXPECT_EQ(t.rimRenderer->sprite.get(), nullptr) << "expected an unmasked copy never to cover the holes";
}

TEST_F(TerrainRimTest, CopiesTheTerrainsMaskBehindItWithTheRimTint) {
    Terrain t = makeTerrain("Map", 3);
    // Changed from the default after the rim was created, so the flag has to be read when Follow
    // runs.
    t.renderer->flipX = true;
    // Four different channel values, so a mixed-up order or a dropped alpha would not compare
    // equal.
    t.rim->RimColor = engine::Color(0.5f, 0.25f, 0.125f, 4.0f);
    t.rim->Sharpness = 1.5f;
    // The x scale of 2 sets this mask apart from an untouched one, so the check below cannot pass
    // on a default.
    giveMask(t, t.mask, {2, 1, 0, 0});
    ASSERT_TRUE(t.rim->Follow()) << "expected the copy to follow a masked terrain";

    EXPECT_EQ(t.rimRenderer->sprite.get(), t.renderer->sprite.get()) << "expected the terrain's own picture";
    EXPECT_TRUE(t.rimRenderer->flipX) << "expected the copy mirrored like the terrain";
    // Derived from the terrain's order, 3 - 1 = 2, so a terrain moved to another order takes its
    // rim along.
    EXPECT_EQ(t.rimRenderer->sortingOrder, 2) << "expected the copy one sorting step behind the terrain";
    const engine::PropertyBlock& b = t.rimRenderer->propertyBlock();
    EXPECT_EQ(b.getTexture("_AlphaTex"), t.mask) << "expected the terrain's mask";
    EXPECT_EQ(b.getVector("_AlphaScale"), engine::Vec4(2, 1, 0, 0)) << "expected the terrain's mask scale";
    EXPECT_EQ(b.getVector("_AlphaOffset"), engine::Vec4(0.25f, 0, 0, 0)) << "expected the terrain's mask offset";
    EXPECT_EQ(b.getColor("_Color"), engine::Color(0.5f, 0.25f, 0.125f, 4.0f)) << "expected the rim tint as the colour";
    EXPECT_FLOAT_EQ(b.getFloat("_Sharpness"), 1.5f) << "expected the rim's own sharpness, not the terrain's 4";
    // The rim has to fill a block of its own. Writing its 1.5 and its tint into the terrain's
    // block would change how the terrain is drawn.
    EXPECT_FLOAT_EQ(t.renderer->propertyBlock().getFloat("_Sharpness"), 4.0f)
        << "expected the terrain's own values left alone";
}

TEST_F(TerrainRimTest, EachPieceShowsItsOwnMaskAndFollowsItsChanges) {
    // A split-off piece carries its own rim child; each copies its own parent, not the first one.
    Terrain whole = makeTerrain("Map", 0);
    // Both rim children are named Rim, so a search of the scene by name could return the wrong
    // one; the parent link is what keeps them apart.
    Terrain piece = makeTerrain("Map(Clone)", 0);
    // Differs from the whole terrain's mask in size and address, and gets its own scale below, so
    // a mix-up shows in the texture comparison.
    engine::Texture* cropped = engine::Texture::create(4, 2, engine::TextureFormat::Alpha8);
    giveMask(whole, whole.mask, {1, 1, 0, 0});
    giveMask(piece, cropped, {2, 2, 0, 0});
    // Follow is not called in this test: the rims must update themselves in the course of an
    // ordinary frame.
    frame();
    EXPECT_EQ(whole.rimRenderer->propertyBlock().getTexture("_AlphaTex"), whole.mask)
        << "expected the first frame to copy the whole terrain's mask into its rim";
    EXPECT_EQ(piece.rimRenderer->propertyBlock().getTexture("_AlphaTex"), cropped)
        << "expected the piece's rim to show the piece's cropped mask";

    // The texture stays the same and just the y scale drops from 1 to 0.5, so a rim that watched
    // for a new mask texture alone would miss the change.
    giveMask(whole, whole.mask, {1, 0.5f, 0, 0});
    frame();
    EXPECT_EQ(whole.rimRenderer->propertyBlock().getVector("_AlphaScale"), engine::Vec4(1, 0.5f, 0, 0))
        << "expected the rim to follow the terrain's new mask values at the next drawing";
}

TEST_F(TerrainRimTest, WithoutARendererOfItsOwnItDrawsNothing) {
    engine::SceneObject* o = scene().createObject("Map");
    o->addComponent<engine::SpriteRenderer>();
    engine::SceneObject* child = scene().createObject("Rim");
    child->setParent(o);
    auto* rim = child->addComponent<TerrainRim>();
    EXPECT_FALSE(rim->Follow()) << "expected no copy without a sprite renderer on the rim's object";
    // The source is looked up apart from the rim's own renderer, so it is found even though there
    // is nothing to copy it into.
    EXPECT_EQ(rim->Source(), o->getComponent<engine::SpriteRenderer>()) << "expected the parent's renderer as the source";
}
