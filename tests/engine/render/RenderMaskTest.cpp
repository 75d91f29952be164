// The alpha-masked sprite material: the mask is sampled at (uv - _AlphaOffset) * _AlphaScale,
// is transparent outside 0..1, hardened by _Sharpness and multiplies the sprite's alpha.
#include <functional>

#include "RenderFixture.h"
#include "engine/render/Materials.h"
#include "engine/render/PropertyBlock.h"

namespace engine::test {

namespace {

constexpr Pixel32 kBackground{0, 0, 0, 255};
constexpr Pixel32 kWhite{255, 255, 255, 255};

class RenderMaskTest : public RenderFixture {
protected:
    // A white 64x64 sprite drawn 100 x 100 pixels at the centre of the 320 x 240 frame
    // (x 110..210, y 70..170), masked by a 64x64 alpha texture whose value per column comes from `mask`.
    SpriteRenderer* maskedSprite(const std::function<std::uint8_t(int x)>& mask, Vec4 scale, Vec4 offset,
                                 float sharpness) {
        makeCamera(1.2f);
        SpriteRenderer* r = makeSprite(solidTexture(64, 64, Color::white()), {0, 0, 0}, 64.0f);
        Texture* alpha = Texture::create(64, 64, TextureFormat::Alpha8);
        alpha->setFilter(FilterMode::Point);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) alpha->setPixel(x, y, Color(1, 1, 1, mask(x) / 255.0f));
        r->setSharedMaterial(Materials::alphaMask());
        PropertyBlock b;
        b.setTexture("_AlphaTex", alpha);
        b.setVector("_AlphaScale", scale);
        b.setVector("_AlphaOffset", offset);
        b.setFloat("_Sharpness", sharpness);
        r->setPropertyBlock(b);
        return r;
    }
    // The drawn pixel at horizontal sprite coordinate u (0..1) on the sprite's middle row.
    static Pixel32 atU(float u) { return pixel(110 + static_cast<int>(u * 100.0f), 120); }
};

}  // namespace

TEST_F(RenderMaskTest, HalfClearMaskShowsOnlyTheSolidHalf) {
    maskedSprite([](int x) { return x < 32 ? 0 : 255; }, {1, 1, 0, 0}, {0, 0, 0, 0}, 1.0f);
    frame();
    for (float u : {0.05f, 0.2f, 0.45f})
        EXPECT_TRUE(near(atU(u), kBackground)) << "expected the masked-out half to stay background at u=" << u
                                               << ", got " << str(atU(u));
    for (float u : {0.55f, 0.8f, 0.95f})
        EXPECT_TRUE(near(atU(u), kWhite)) << "expected the solid half to show the sprite at u=" << u << ", got "
                                          << str(atU(u));
}

TEST_F(RenderMaskTest, ScaleAndOffsetMoveTheMaskAndOutsideIsTransparent) {
    struct Case {
        const char* what;
        Vec4 scale;
        Vec4 offset;
        bool shown[4];  // at u = 0.125, 0.375, 0.625, 0.875
    };
    const Case cases[] = {
        {"identity", {1, 1, 0, 0}, {0, 0, 0, 0}, {false, false, true, true}},
        {"scale 2: the mask spans the left half, beyond it is outside", {2, 1, 0, 0}, {0, 0, 0, 0}, {false, true, false, false}},
        {"offset -0.5: the solid half moves left, the rest is outside", {1, 1, 0, 0}, {-0.5f, 0, 0, 0}, {true, true, false, false}},
        {"offset 0.5: the left half is outside", {1, 1, 0, 0}, {0.5f, 0, 0, 0}, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        Scene::resetAll();
        maskedSprite([](int x) { return x < 32 ? 0 : 255; }, c.scale, c.offset, 1.0f);
        frame();
        const float us[4] = {0.125f, 0.375f, 0.625f, 0.875f};
        for (int i = 0; i < 4; ++i) {
            const Pixel32 p = atU(us[i]);
            EXPECT_TRUE(near(p, c.shown[i] ? kWhite : kBackground))
                << c.what << ": expected " << (c.shown[i] ? "the sprite" : "background") << " at u=" << us[i]
                << ", got " << str(p);
        }
    }
}

TEST_F(RenderMaskTest, SharpnessHardensTheMaskAroundHalf) {
    struct Case {
        std::uint8_t mask;
        float sharpness;
        int expected;  // drawn grey level of white over black = resulting alpha x 255
    };
    // clamp((m - 0.5) * s + 0.5, 0, 1) with m = mask / 255.
    const Case cases[] = {{96, 1.0f, 96}, {96, 8.0f, 0}, {160, 8.0f, 255}, {160, 2.0f, 192}, {128, 16.0f, 135}};
    for (const Case& c : cases) {
        Scene::resetAll();
        const std::uint8_t m = c.mask;
        maskedSprite([m](int) { return m; }, {1, 1, 0, 0}, {0, 0, 0, 0}, c.sharpness);
        frame();
        const Pixel32 p = atU(0.5f);
        EXPECT_NEAR(p.r, c.expected, 4) << "expected mask " << int(c.mask) << " at sharpness " << c.sharpness
                                        << " to give alpha " << c.expected << "/255, got " << str(p);
    }
}

TEST_F(RenderMaskTest, MaskMultipliesTheSpritesOwnAlpha) {
    SpriteRenderer* r = maskedSprite([](int) { return 255; }, {1, 1, 0, 0}, {0, 0, 0, 0}, 1.0f);
    r->color = Color(1, 1, 1, 0.5f);
    frame();
    EXPECT_NEAR(atU(0.5f).r, 128, 3) << "expected a solid mask to keep the sprite's half alpha, got " << str(atU(0.5f));
}

}  // namespace engine::test

namespace engine::test {

// A split-off piece keeps its whole sprite and masks all but its part away: only the part's
// rectangle is drawn, with every pixel inside it as before, and nothing when the mask misses the
// sprite.
TEST_F(RenderMaskTest, OnlyTheMasksRectangleIsDrawn) {
    // The mask covers the sprite's upper-right quarter: u and v from 0.5 to 1.
    maskedSprite([](int) { return 255; }, {2, 2, 0, 0}, {0.5f, 0.5f, 0, 0}, 1.0f);
    frame();
    struct Probe {
        float u, v;
        bool shown;
    };
    const Probe probes[] = {{0.52f, 0.52f, true}, {0.98f, 0.98f, true}, {0.75f, 0.6f, true},
                            {0.48f, 0.75f, false}, {0.75f, 0.48f, false}, {0.25f, 0.25f, false}};
    for (const Probe& p : probes) {
        const Pixel32 px = pixel(110 + static_cast<int>(p.u * 100.0f), 70 + static_cast<int>(p.v * 100.0f));
        EXPECT_TRUE(near(px, p.shown ? kWhite : kBackground))
            << "expected " << (p.shown ? "the sprite" : "background") << " at u=" << p.u << " v=" << p.v << ", got "
            << str(px);
    }

    Scene::resetAll();
    maskedSprite([](int) { return 255; }, {1, 1, 0, 0}, {1.5f, 0, 0, 0}, 1.0f);
    Display::device().stats() = {};
    frame();
    EXPECT_EQ(Display::device().stats().drawCalls, 0) << "expected no draw for a mask that misses the sprite";
}

}  // namespace engine::test
