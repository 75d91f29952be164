#pragma once
// Shared set-up of the fracturing, damage, fixture and motion tests: the splitting fixture plus
// the collider builder's workspace, the fixture registry, fixture identities, the quad list and the random generator reset around
// each test; destructible sprites laid out one world unit per alpha pixel; exact rectangular cuts.
#include <cstdint>
#include <string>
#include <vector>

#include "SplittingFixture.h"
#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "toolkit/colliders/Quarn_ColliderBuilder.h"
#include "toolkit/core/Quarn_Fixture.h"
#include "toolkit/splitting/Quarn_QuadFracturer.h"

namespace splittest {

class PieceFixture : public SplittingFixture {
protected:
    void SetUp() override {
        SplittingFixture::SetUp();
        ResetPieces();
    }
    void TearDown() override {
        SplittingFixture::TearDown();
        ResetPieces();
    }

    /// The splitting fixture's reset and this one's.
    static void Reset() {
        SplittingFixture::Reset();
        ResetPieces();
    }
    static void ResetPieces() {
        Quarn_ColliderBuilder::Reset();
        Quarn_Fixture::ResetStatics(1);
        Quarn_QuadFracturer::quads.clear();
        engine::Random::seed(20240611);
    }

    /// An object at the origin whose sprite renderer shows a sprite of image's size with its pivot
    /// at the bottom-left corner and `pixelsPerUnit`, and whose destructible sprite holds image:
    /// with 1 pixel per unit, original pixel (x, y) covers the world square [x, x + 1) × [y, y + 1).
    Quarn_DestructibleSprite* MakeSprite(const Image& image, const std::string& name = "Slab",
                                         float pixelsPerUnit = 1.0f) {
        engine::SceneObject* o = scene().createObject(name);
        engine::Texture* texture = engine::Texture::create(image.width, image.height);
        auto* renderer = o->addComponent<engine::SpriteRenderer>();
        renderer->sprite = engine::Sprite::create(
            texture, engine::RectF{0.0f, 0.0f, static_cast<float>(image.width), static_cast<float>(image.height)},
            {0.0f, 0.0f}, pixelsPerUnit);
        auto* d = o->addComponent<Quarn_DestructibleSprite>();
        d->ReplaceAlphaWith(image.data, image.width, image.height);
        return d;
    }

    /// A fixture on a child of d's object, anchored at the centre of original pixel (x, y).
    static Quarn_Fixture* FixtureAt(Quarn_Destructible* d, int x, int y, const std::string& name = "Fixture") {
        Quarn_Fixture* f = d->AddFixture();
        f->object().setName(name);
        f->object().transform().setLocalPosition({x + 0.5f, y + 0.5f, 0.0f});
        return f;
    }

    /// An opaque stamp texture.
    static engine::Texture* SolidStamp() {
        engine::Texture* stamp = engine::Texture::create(4, 4, engine::TextureFormat::Alpha8);
        stamp->fill(engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
        return stamp;
    }

    /// Stamps away original pixels [x0, x1) × [y0, y1) of d (laid out by MakeSprite at 1 pixel per
    /// unit), announcing the change as every stamp does.
    static void Cut(Quarn_Destructible* d, int x0, int y0, int x1, int y1) {
        // A stamp takes the pixels whose lower-left corner lies inside it; the stamp is moved back
        // half a pixel so that no corner lies on its edge.
        const engine::Vec2 size(static_cast<float>(x1 - x0), static_cast<float>(y1 - y0));
        const engine::Vec2 centre(static_cast<float>(x0) - 0.5f + size.x / 2.0f,
                                  static_cast<float>(y0) - 0.5f + size.y / 2.0f);
        d->Stamp(centre, size, 0.0f, SolidStamp(), 1.0f);
    }

    /// Fixtures that are neither destroyed nor about to be.
    static std::vector<Quarn_Fixture*> LiveFixtures() {
        std::vector<Quarn_Fixture*> out;
        for (Quarn_Fixture* f : Quarn_Fixture::AllFixtures)
            if (!Quarn_Fixture::IsGone(f)) out.push_back(f);
        return out;
    }

    /// The live piece whose data holds original pixel (x, y) solid, or nullptr.
    Quarn_Destructible* PieceHolding(int x, int y) {
        for (Quarn_Destructible* p : Pieces())
            if (PieceAlpha(p, x, y) >= 128) return p;
        return nullptr;
    }

    static void frames(int count, float seconds = 1.0f / 60) {
        for (int i = 0; i < count; ++i) frame(seconds);
    }
};

}  // namespace splittest
