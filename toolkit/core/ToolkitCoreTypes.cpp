/*
 * Enters the toolkit's core component types in the engine's shared type registry, each under a
 * string name that matches its class name.
 */
#include "toolkit/core/ToolkitCoreTypes.h"

#include "engine/data/TypeRegistry.h"
#include "toolkit/core/Quarn_Damageable.h"
#include "toolkit/core/Quarn_Destructible.h"
#include "toolkit/core/Quarn_DestructibleSprite.h"
#include "toolkit/core/Quarn_ExplosionDamage.h"
#include "toolkit/core/Quarn_ExplosionForce.h"
#include "toolkit/core/Quarn_ExplosionStamp.h"
#include "toolkit/core/Quarn_Fixture.h"

void registerToolkitCoreTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::instance();
    // Bases before the types derived from them.
    r.add<Quarn_Destructible>("Quarn_Destructible");
    // The second template argument names the base type, which the line above has already
    // registered; the types added below name no base.
    r.add<Quarn_DestructibleSprite, Quarn_Destructible>("Quarn_DestructibleSprite");
    r.add<Quarn_ExplosionStamp>("Quarn_ExplosionStamp");
    r.add<Quarn_ExplosionDamage>("Quarn_ExplosionDamage");
    r.add<Quarn_ExplosionForce>("Quarn_ExplosionForce");
    r.add<Quarn_Damageable>("Quarn_Damageable");
    r.add<Quarn_Fixture>("Quarn_Fixture");
}
