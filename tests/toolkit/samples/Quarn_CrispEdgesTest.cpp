// Crisp edges: every destructible sprite draws at least the scene's edge sharpness once it has
// made its alpha data, again after the data is replaced, and sharper (halved) sprites keep theirs;
// the alpha data itself is left alone.
#include "SamplesFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/samples/Quarn_CrispEdges.h"

using namespace samplestest;

namespace {

class CrispEdgesTest : public SamplesFixture {
protected:
    /// A destructible sprite of a run-time width × height image, fully opaque.
    Quarn_DestructibleSprite* MakeSprite(int width, int height) {
        engine::Texture* t = engine::Texture::create(width, height);
        t->fill(engine::Color::white());
        engine::SceneObject* o = scene().createObject("Sprite");
        o->addComponent<engine::SpriteRenderer>()->sprite = engine::Ref<engine::Sprite>(
            engine::Sprite::create(t, {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)}));
        return o->addComponent<Quarn_DestructibleSprite>();
    }
};

}  // namespace

TEST_F(CrispEdgesTest, SpritesDrawAtLeastTheSceneSharpnessWithoutTouchingTheirAlpha) {
    Quarn_DestructibleSprite* plain = MakeSprite(16, 8);
    Quarn_DestructibleSprite* halved = MakeSprite(16, 8);
    auto* crisp = scene().createObject("Settings")->addComponent<Quarn_CrispEdges>();
    crisp->Sharpness = 5.0f;
    frame();
    ASSERT_EQ(plain->AlphaWidth(), 16) << "the sprite made its alpha data in the first frame";
    EXPECT_FLOAT_EQ(plain->Sharpness, 5.0f) << "raised to the scene's sharpness after its alpha was made";
    EXPECT_EQ(plain->SolidPixelCount(), 16 * 8) << "the alpha data is untouched";

    halved->CombinedHalveAlphaTex();
    halved->Sharpness = 10.0f;
    frame();
    EXPECT_FLOAT_EQ(halved->Sharpness, 10.0f) << "a sharper sprite keeps its own sharpness";

    plain->ReplaceAlphaWith(std::vector<std::uint8_t>(4 * 4, 255), 4, 4);
    EXPECT_FLOAT_EQ(plain->Sharpness, 1.0f) << "new alpha data resets the sprite's own sharpness";
    frame();
    EXPECT_FLOAT_EQ(plain->Sharpness, 5.0f) << "raised again after the reset";
}

TEST_F(CrispEdgesTest, WithoutTheSettingSpritesKeepTheToolkitDefault) {
    Quarn_DestructibleSprite* sprite = MakeSprite(8, 8);
    frames(2);
    EXPECT_FLOAT_EQ(sprite->Sharpness, 1.0f) << "the toolkit's own default sharpness stays 1";
}
