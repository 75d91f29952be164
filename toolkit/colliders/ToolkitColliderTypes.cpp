/*
 * Adds the collider components to the engine's type registry and empties the static state that
 * destructibles and the collider builder keep for the whole process.
 */
#include "toolkit/colliders/ToolkitColliderTypes.h"

#include "engine/data/TypeRegistry.h"
#include "toolkit/colliders/Quarn_AutoSpriteCollider.h"
#include "toolkit/colliders/Quarn_ColliderBuilder.h"
#include "toolkit/colliders/Quarn_EdgeSpriteCollider.h"
#include "toolkit/colliders/Quarn_PolygonSpriteCollider.h"
#include "toolkit/colliders/Quarn_SpriteCollider.h"
#include "toolkit/core/Quarn_Destructible.h"
#include "toolkit/core/Quarn_DestructibleSprite.h"

void registerToolkitColliderTypes() {
    auto& registry = engine::TypeRegistry::instance();
    registry.add<Quarn_SpriteCollider>("Quarn_SpriteCollider");
    // The second template argument names the base type, which is registered just before.
    registry.add<Quarn_PolygonSpriteCollider, Quarn_SpriteCollider>("Quarn_PolygonSpriteCollider");
    registry.add<Quarn_EdgeSpriteCollider, Quarn_SpriteCollider>("Quarn_EdgeSpriteCollider");
    registry.add<Quarn_AutoSpriteCollider, Quarn_SpriteCollider>("Quarn_AutoSpriteCollider");
}

void resetToolkitColliderState() {
    // These lists are static members, so uncleared entries would outlast the scene they came from.
    Quarn_Destructible::Destructibles.clear();
    Quarn_Destructible::DestructiblesCopy.clear();
    Quarn_DestructibleSprite::DestructibleSprites.clear();
    Quarn_ColliderBuilder::Reset();
}
