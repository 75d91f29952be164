// Per-object property blocks: a renderer keeps a copy of the block taken when it is applied, so one
// block refilled for object after object gives each its own values, also with a shared material.
#include "RenderFixture.h"
#include "engine/render/Materials.h"
#include "engine/render/PropertyBlock.h"

namespace engine::test {

namespace {
class RenderPropertyBlockTest : public RenderFixture {};
}  // namespace

// Both sprites share one material and one block object, so the masks can only differ if each
// renderer holds its own copy of the block's values.
TEST_F(RenderPropertyBlockTest, OneBlockRefilledForTwoSpritesSharingAMaterial) {
    makeCamera(1.2f);
    Material* shared = Materials::alphaMask();
    // 32 texels at 32 per unit make a sprite one unit wide, so this one spans x -1.3 to -0.3 and
    // the other 0.3 to 1.3, without overlap.
    SpriteRenderer* left = makeSprite(solidTexture(32, 32, Color::white()), {-0.8f, 0, 0}, 32.0f, "Left");
    SpriteRenderer* right = makeSprite(solidTexture(32, 32, Color::white()), {0.8f, 0, 0}, 32.0f, "Right");
    left->setSharedMaterial(shared);
    right->setSharedMaterial(shared);
    // This mask is never filled: the test relies on a new Alpha8 texture starting out fully clear.
    Texture* clearMask = Texture::create(8, 8, TextureFormat::Alpha8);
    Texture* solidMask = Texture::create(8, 8, TextureFormat::Alpha8);
    solidMask->fill(Color::white());

    PropertyBlock block;
    block.clear();
    block.setTexture("_AlphaTex", clearMask);
    block.setVector("_AlphaScale", {1, 1, 0, 0});
    left->setPropertyBlock(block);
    // Emptying the block before the refill must not reach the left sprite, which already has its
    // values.
    block.clear();
    block.setTexture("_AlphaTex", solidMask);
    block.setVector("_AlphaScale", {1, 1, 0, 0});
    right->setPropertyBlock(block);
    // Changing the block after it was applied reaches nobody.
    block.setTexture("_AlphaTex", clearMask);
    // Drawing comes only after the last change to the block. A renderer that kept a reference to
    // it would now use the clear mask, and the right sprite would vanish.
    frame();

    EXPECT_TRUE(near(pixelAtWorld({-0.8f, 0, 0}), {0, 0, 0, 255}))
        << "expected the left sprite to keep its clear mask, got " << str(pixelAtWorld({-0.8f, 0, 0}));
    EXPECT_TRUE(near(pixelAtWorld({0.8f, 0, 0}), {255, 255, 255, 255}))
        << "expected the right sprite to keep its solid mask, got " << str(pixelAtWorld({0.8f, 0, 0}));
    // Values from a block apply on top of the material when drawing; written into the shared
    // material, they would leak to every other user of it.
    EXPECT_FALSE(shared->values().has("_AlphaTex")) << "expected the shared material itself to stay untouched";
}

TEST_F(RenderPropertyBlockTest, BlockColoursStayWithTheirObjectsAndClearingReturnsToTheMaterial) {
    makeCamera(1.2f);
    Material* tinted = Material::create("Tinted");
    // Blue is used by neither block, so a blue sprite can only have taken its colour from the
    // material.
    tinted->setColor("_Color", Color(0, 0, 1, 1));
    SpriteRenderer* a = makeSprite(solidTexture(32, 32, Color::white()), {-0.8f, 0, 0}, 32.0f, "A");
    SpriteRenderer* b = makeSprite(solidTexture(32, 32, Color::white()), {0.8f, 0, 0}, 32.0f, "B");
    a->setSharedMaterial(tinted);
    b->setSharedMaterial(tinted);
    PropertyBlock block;
    block.setColor("_Color", Color(1, 0, 0, 1));
    a->setPropertyBlock(block);
    // Setting the same name again replaces the red, so no clear is needed between the two sprites.
    block.setColor("_Color", Color(0, 1, 0, 1));
    b->setPropertyBlock(block);
    frame();
    EXPECT_TRUE(near(pixelAtWorld({-0.8f, 0, 0}), {255, 0, 0, 255})) << "expected A red from its own block";
    EXPECT_TRUE(near(pixelAtWorld({0.8f, 0, 0}), {0, 255, 0, 255})) << "expected B green from its own block";

    // Applying an empty block replaces the earlier one as a whole, which is how an object gives up
    // its own values. The white texture times the material's blue then shows as pure blue.
    a->setPropertyBlock(PropertyBlock{});
    frame();
    EXPECT_TRUE(near(pixelAtWorld({-0.8f, 0, 0}), {0, 0, 255, 255}))
        << "expected A to fall back to the material's blue once its block is empty, got "
        << str(pixelAtWorld({-0.8f, 0, 0}));
    // B shares the material with A but not the block, so emptying A's must leave B alone.
    EXPECT_TRUE(near(pixelAtWorld({0.8f, 0, 0}), {0, 255, 0, 255})) << "expected B to keep its green";
}

}  // namespace engine::test
