/*
 * Enters the physics components in the shared type registry under fixed string names and hands the
 * asset store a function that loads a physics material from a path.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/data/AssetStore.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/RigidBody.h"

namespace engine {

void registerPhysicsTypes() {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<RigidBody>("RigidBody");
    r.add<Collider>("Collider");
    // The four kinds also name Collider, registered just above, as their second type.
    r.add<BoxCollider, Collider>("BoxCollider");
    r.add<CircleCollider, Collider>("CircleCollider");
    r.add<PolygonCollider, Collider>("PolygonCollider");
    r.add<EdgeCollider, Collider>("EdgeCollider");
    // No material is read here: load runs only when the lambda is called with a path, and since it
    // captures nothing it can outlive this call.
    AssetStore::registerLoader<PhysicsMaterial>(
        [](const std::string& path) { return PhysicsMaterial::load(path); });
}

}  // namespace engine
