/*
 * Enters this folder's component types into the shared type registry in one call, each under a
 * string equal to its class name.
 */
#include "toolkit/splitting/ToolkitSplittingTypes.h"

#include "engine/data/TypeRegistry.h"
#include "toolkit/splitting/Quarn_DamageOnCollision.h"
#include "toolkit/splitting/Quarn_DestroyWithFixture.h"
#include "toolkit/splitting/Quarn_DetachableSprite.h"
#include "toolkit/splitting/Quarn_DynamicMass.h"
#include "toolkit/splitting/Quarn_Fracturer.h"
#include "toolkit/splitting/Quarn_ImpartVelocity.h"
#include "toolkit/splitting/Quarn_QuadFracturer.h"
#include "toolkit/splitting/Quarn_SplitLimiter.h"
#include "toolkit/splitting/Quarn_Splittable.h"
#include "toolkit/splitting/Quarn_SwappableSprite.h"
#include "toolkit/splitting/Quarn_SwayWithFixture.h"

void registerToolkitSplittingTypes() {
    auto& registry = engine::TypeRegistry::instance();
    registry.add<Quarn_Splittable>("Quarn_Splittable");
    registry.add<Quarn_SplitLimiter>("Quarn_SplitLimiter");
    // Bases before the types derived from them.
    registry.add<Quarn_Fracturer>("Quarn_Fracturer");
    // The second template argument names the base, so Quarn_Fracturer has to be added before this
    // line; keep that order when adding further derived types.
    registry.add<Quarn_QuadFracturer, Quarn_Fracturer>("Quarn_QuadFracturer");
    registry.add<Quarn_DamageOnCollision>("Quarn_DamageOnCollision");
    // The name is a separate string literal, so renaming the class in C++ leaves the registered
    // name as it was until this text is edited too.
    registry.add<Quarn_SwappableSprite>("Quarn_SwappableSprite");
    registry.add<Quarn_DetachableSprite>("Quarn_DetachableSprite");
    registry.add<Quarn_DestroyWithFixture>("Quarn_DestroyWithFixture");
    registry.add<Quarn_SwayWithFixture>("Quarn_SwayWithFixture");
    registry.add<Quarn_DynamicMass>("Quarn_DynamicMass");
    registry.add<Quarn_ImpartVelocity>("Quarn_ImpartVelocity");
}
