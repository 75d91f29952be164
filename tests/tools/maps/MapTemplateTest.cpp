// Each map template as the match creates it: it loads cleanly, its parts follow the agreement
// between map and match (terrain tagged "Map" on layer 8, a disabled "Map_Front" box whose top
// lies 2 to 8 units above the highest ground, a background that covers the view), spawn rays find
// ground, and stamps cut holes into the pixels and the colliders but never into the bedrock.
#include <cmath>

#include "MapFixture.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/camera/MapController.h"
#include "toolkit/colliders/Quarn_SpriteCollider.h"

using namespace maptest;
using engine::Vec2;

namespace {

const char* const Maps[] = {"Cream", "Cookie", "Cake", "Lollipop", "Donut", "Icecream"};

class MapTemplateTest : public MapFixture, public ::testing::WithParamInterface<const char*> {
protected:
    /// The highest terrain point under x: a ray from far above straight down; NaN when none.
    static float GroundAt(float x, float from) {
        const engine::RayHit hit = engine::Physics::castRay(Vec2(x, from), Vec2(0.0f, -1.0f), 40.0f, TerrainMask);
        return hit ? hit.point.y : std::nanf("");
    }
};

TEST_P(MapTemplateTest, LoadsCleanlyWithEveryAgreedPart) {
    engine::Log::Capture log;
    engine::SceneObject* root = CreateMap(GetParam());
    ASSERT_NE(root, nullptr) << "templates/maps/" << GetParam() << ".json loads";
    Run(10);
    EXPECT_EQ(log.count(engine::LogLevel::Warning) + log.count(engine::LogLevel::Error), 0)
        << "no warning or error while loading and running:\n" << Problems(log);
    EXPECT_EQ(root->tag(), "Maps") << "the root is tagged Maps";

    std::vector<Quarn_DestructibleSprite*> terrain = Terrain();
    ASSERT_EQ(terrain.size(), 1u) << "one destructible terrain tagged Map";
    engine::SceneObject& map = terrain[0]->object();
    EXPECT_EQ(map.parent(), root) << "the terrain is a child of the map's root";
    EXPECT_EQ(map.layer(), 8) << "the terrain is on layer 8";
    EXPECT_TRUE(terrain[0]->DensityTex) << "the terrain reads a hardness map";
    EXPECT_GT(terrain[0]->SolidPixelCount(), 500000) << "the terrain took its alpha from the generated image";
    auto* sprite = map.getComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(sprite && sprite->sprite) << "the terrain shows its picture";
    EXPECT_NEAR(sprite->sprite->pixelsPerUnit(), 50.0f, 1e-3f) << "the terrain is drawn at 50 pixels per unit";
    EXPECT_NEAR(sprite->sprite->bounds().size.x, 40.96f, 0.01f) << "2048 pixels at 50 per unit";
    bool enabledCollider = false;
    for (Quarn_SpriteCollider* c : map.getComponents<Quarn_SpriteCollider>()) enabledCollider |= c->enabled();
    EXPECT_TRUE(enabledCollider) << "the terrain has working sprite colliders";
    EXPECT_TRUE(engine::Physics::castRay(Vec2(0.0f, 9.5f), Vec2(0.0f, -1.0f), 30.0f, TerrainMask))
        << "a ray down the middle meets the terrain's colliders";

    std::vector<engine::SceneObject*> fronts = Tagged("Map_Front");
    ASSERT_EQ(fronts.size(), 1u) << "one object tagged Map_Front";
    EXPECT_EQ(fronts[0]->name(), "Map_Front") << "named Map_Front";
    auto* box = fronts[0]->getComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr) << "Map_Front has a box collider";
    EXPECT_FALSE(box->enabled()) << "the field box is disabled: it only measures";

    engine::SceneObject* background = nullptr;
    for (engine::SceneObject* o : scene().allObjects())
        if (o->getComponent<MapController>()) background = o;
    ASSERT_NE(background, nullptr) << "a background with a MapController";
    auto* backBox = background->getComponent<engine::BoxCollider>();
    auto* backSprite = background->getComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(backBox && backSprite && backSprite->sprite) << "the background has a picture and a box";
    EXPECT_FALSE(backBox->enabled()) << "the background's box is disabled";
    // The view is 12 units high and, on the widest phones (19.5:9), 26 wide.
    EXPECT_GE(backBox->size().x, 26.0f) << "the background covers the widest view";
    EXPECT_GE(backBox->size().y, 12.0f) << "the background covers the view's height";
    EXPECT_NEAR(backSprite->sprite->bounds().size.x, backBox->size().x, 0.05f) << "the picture fills the box";
    EXPECT_NEAR(backSprite->sprite->bounds().size.y, backBox->size().y, 0.05f) << "the picture fills the box";
    EXPECT_LT(backSprite->sortingOrder, sprite->sortingOrder) << "the background is drawn behind the terrain";
}

TEST_P(MapTemplateTest, FieldFramesTheTerrainWithHeadRoomAboveTheHighestGround) {
    ASSERT_NE(CreateMap(GetParam()), nullptr) << "template loads";
    const FieldBox f = Field();
    float highest = -1e9f;
    for (float x = f.xMin + 0.05f; x < f.xMax; x += 0.05f) {
        const float g = GroundAt(x, f.yMax + 20.0f);
        if (!std::isnan(g)) highest = std::max(highest, g);
    }
    ASSERT_GT(highest, -1e8f) << "the rays found ground";
    EXPECT_GE(f.yMax - highest, 2.0f) << "the field's top is at least 2 units above the highest ground";
    EXPECT_LE(f.yMax - highest, 8.0f) << "the field's top is at most 8 units above the highest ground";
    // Sides at the terrain's sides, bottom a little below its bottom.
    EXPECT_NEAR(f.xMin, -20.48f, 0.05f) << "the field's left side is the terrain's";
    EXPECT_NEAR(f.xMax, 20.48f, 0.05f) << "the field's right side is the terrain's";
    EXPECT_LT(f.yMin, -10.24f) << "the field's bottom is below the terrain's";
    EXPECT_GT(f.yMin, -11.5f) << "the field's bottom is only a little below the terrain's";
}

TEST_P(MapTemplateTest, SpawnRaysFindGroundAcrossMostOfTheWidth) {
    ASSERT_NE(CreateMap(GetParam()), nullptr) << "template loads";
    const FieldBox f = Field();
    int hits = 0, rays = 0;
    // As the match draws spawn points: 2 units in from each side, rays of 10 units down the mask.
    for (float x = f.xMin + 2.0f; x <= f.xMax - 2.0f; x += 0.1f, ++rays)
        hits += static_cast<bool>(engine::Physics::castRay(Vec2(x, f.yMax), Vec2(0.0f, -1.0f), 10.0f, TerrainMask));
    EXPECT_GE(hits, rays * 85 / 100) << hits << " of " << rays << " spawn rays found ground; expected 85% or more";
    EXPECT_FALSE(engine::Physics::castRay(Vec2(0.0f, f.yMax), Vec2(0.0f, 1.0f), 10.0f, TerrainMask))
        << "nothing of the terrain lies above the field";
}

TEST_P(MapTemplateTest, StampCutsAHoleIntoPixelsAndCollidersButNotIntoTheBedrock) {
    ASSERT_NE(CreateMap(GetParam()), nullptr) << "template loads";
    const FieldBox f = Field();
    Quarn_DestructibleSprite* terrain = Terrain()[0];
    const float x = -8.7f;
    const float surface = GroundAt(x, f.yMax);
    ASSERT_FALSE(std::isnan(surface)) << "ground under x = " << x;
    const Vec2 centre(x, surface - 0.6f);
    const int before = TerrainSolidPixels();
    // A strong blast: hard candy gives way too, only the bedrock holds.
    Quarn_Destructible::StampAll(centre, Vec2(2.0f, 2.0f), 0.0f, RoundStamp(), 4.0f, TerrainMask);
    Run(2);
    const int after = TerrainSolidPixels();
    EXPECT_LT(after, before - 1500) << "the blast removed ground pixels";
    EXPECT_LT(terrain->GetAlpha(centre), 128) << "the blast's centre is a hole";
    // The first of the main terrain's own colliders under x (a piece the blast may have cut
    // loose can land anywhere). Hits come nearest first.
    float newSurface = f.yMax;
    for (const engine::RayHit& h : engine::Physics::castRayAll(Vec2(x, f.yMax), Vec2(0.0f, -1.0f), 40.0f, TerrainMask))
        if (h.collider->object().parent() == &terrain->object()) {
            newSurface = h.point.y;
            break;
        }
    EXPECT_LT(newSurface, centre.y - 0.2f) << "the colliders follow the hole: a ray falls into it";

    const Vec2 deep(3.0f, -10.0f);
    ASSERT_EQ(terrain->GetAlpha(deep), 255) << "bedrock at the bottom";
    Quarn_Destructible::StampAll(deep, Vec2(1.0f, 1.0f), 0.0f, RoundStamp(), 50.0f, TerrainMask);
    Run(2);
    EXPECT_EQ(terrain->GetAlpha(deep), 255) << "the bedrock is immune";
    EXPECT_EQ(TerrainSolidPixels(), after) << "a blast in the bedrock removes nothing";
}

INSTANTIATE_TEST_SUITE_P(EveryMap, MapTemplateTest, ::testing::ValuesIn(Maps),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
