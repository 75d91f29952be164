#include "toolkit/colliders/ToolkitColliderTypes.h"

#include "engine/data/TypeRegistry.h"
#include "toolkit/colliders/Quarn_AutoSpriteCollider.h"
#include "toolkit/colliders/Quarn_EdgeSpriteCollider.h"
#include "toolkit/colliders/Quarn_PolygonSpriteCollider.h"
#include "toolkit/colliders/Quarn_SpriteCollider.h"

void registerToolkitColliderTypes() {
    auto& registry = engine::TypeRegistry::instance();
    registry.add<Quarn_SpriteCollider>("Quarn_SpriteCollider");
    registry.add<Quarn_PolygonSpriteCollider, Quarn_SpriteCollider>("Quarn_PolygonSpriteCollider");
    registry.add<Quarn_EdgeSpriteCollider, Quarn_SpriteCollider>("Quarn_EdgeSpriteCollider");
    registry.add<Quarn_AutoSpriteCollider, Quarn_SpriteCollider>("Quarn_AutoSpriteCollider");
}
