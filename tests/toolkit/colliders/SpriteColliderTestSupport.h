#pragma once
// Destructible sprites with sprite collider components in a fresh scene and physics world, and
// read-outs of the colliders they carry.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ColliderTestSupport.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "toolkit/colliders/Quarn_AutoSpriteCollider.h"
#include "toolkit/colliders/Quarn_EdgeSpriteCollider.h"
#include "toolkit/colliders/Quarn_PolygonSpriteCollider.h"
#include "toolkit/colliders/ToolkitColliderTypes.h"
#include "toolkit/core/Quarn_DestructibleSprite.h"
#include "toolkit/core/Quarn_Helper.h"
#include "toolkit/core/ToolkitCoreTypes.h"

namespace collider_test {

/// Where a test sprite sits: pixels per unit, normalised pivot and the object's world position.
struct Placement {
    float pixelsPerUnit = 1.0f;
    Vec2 pivot{0.0f, 0.0f};
    Vec2 position{0.0f, 0.0f};
};

template <class C>
struct Terrain {
    engine::SceneObject* object = nullptr;
    Quarn_DestructibleSprite* sprite = nullptr;
    C* colliders = nullptr;
};

// Every outline a collider component holds, block by block: paths of the polygon collider, or
// the points of each live edge collider.
using BlockOutlines = std::vector<std::vector<std::vector<Vec2>>>;

inline BlockOutlines Outlines(const Quarn_PolygonSpriteCollider& c) {
    BlockOutlines out;
    for (const auto& cell : c.Cells()) {
        auto& block = out.emplace_back();
        if (const engine::PolygonCollider* p = cell.Collider.get())
            for (int i = 0; i < p->pathCount(); ++i) block.push_back(p->path(i));
    }
    return out;
}

inline BlockOutlines Outlines(const Quarn_EdgeSpriteCollider& c) {
    BlockOutlines out;
    for (const auto& cell : c.Cells()) {
        auto& block = out.emplace_back();
        for (const auto& e : cell.Colliders)
            if (e && !e->destroyPending()) block.push_back(e->points());
    }
    return out;
}

inline std::vector<int> OutlineCounts(const BlockOutlines& outlines) {
    std::vector<int> counts;
    for (const auto& block : outlines) counts.push_back(static_cast<int>(block.size()));
    return counts;
}

inline std::string Describe(const std::vector<int>& values) {
    std::string s = "{";
    for (std::size_t i = 0; i < values.size(); ++i) s += (i ? ", " : "") + std::to_string(values[i]);
    return s + "}";
}

/// Bounds of a set of points: {minX, maxX, minY, maxY}.
struct PointBounds {
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    void Add(const std::vector<Vec2>& points) {
        for (const Vec2& p : points) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
};

/// Every collider component (any kind) on an object that is not being destroyed.
inline int LiveColliders(const engine::SceneObject* o) {
    if (o == nullptr) return 0;
    int n = 0;
    for (engine::Collider* c : o->getComponents<engine::Collider>())
        if (!c->destroyPending()) ++n;
    return n;
}

inline engine::Scene& ActiveScene() { return engine::Scene::active(); }
/// Runs the end-of-frame phase: deferred destruction happens here.
inline void EndFrame() { engine::Scene::active().endOfFrame(); }

/// A sprite of image's size drawn by a sprite renderer, a destructible sprite holding image as its
/// alpha data, and a collider component of kind C (built once on creation).
template <class C>
Terrain<C> MakeTerrain(const AlphaImage& image, Placement placement = {}) {
    engine::SceneObject* object = ActiveScene().createObject("Terrain");
    object->transform().setPosition({placement.position.x, placement.position.y, 0.0f});
    engine::Texture* texture = engine::Texture::create(image.width, image.height);
    auto* renderer = object->addComponent<engine::SpriteRenderer>();
    renderer->sprite = engine::Sprite::create(texture, engine::RectF{0, 0, float(image.width), float(image.height)},
                                              placement.pivot, placement.pixelsPerUnit);
    auto* sprite = object->addComponent<Quarn_DestructibleSprite>();
    sprite->ReplaceAlphaWith(image.data, image.width, image.height);
    C* colliders = object->addComponent<C>();
    return Terrain<C>{object, sprite, colliders};
}

/// Tells the object and its descendants that the pixels of the inclusive rectangle changed.
inline void SendModified(engine::SceneObject* o, int xMin, int xMax, int yMin, int yMax) {
    const Quarn_Rect rect{xMin, xMax, yMin, yMax};
    Quarn_Helper::SendToHierarchy(o, "OnAlphaTexModified", &rect);
}

/// Empties the scene and the physics world and resets the frame loop, the builder's workspace and
/// the toolkit's registries.
inline void ResetWorld() {
    engine::Scene::resetAll();
    engine::Physics::reset();
    engine::FrameLoop::reset();
    resetToolkitColliderState();
}

/// Registers the types and resets the static state around each test.
class SpriteColliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::registerPhysicsTypes();
        engine::registerRenderTypes();
        registerToolkitCoreTypes();
        registerToolkitColliderTypes();
        ResetWorld();
    }
    void TearDown() override { ResetWorld(); }
};

}  // namespace collider_test
