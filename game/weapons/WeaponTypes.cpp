/*
 * Makes the weapon components known to the engine's type registry. One function takes the shared
 * registry instance and adds each class together with the string name it is registered under, so a
 * class and its string have to be changed as a pair.
 */
#include "game/weapons/WeaponTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/BulletCollision2D.h"
#include "game/weapons/BulletController.h"
#include "game/weapons/BulletPoison.h"
#include "game/weapons/GlowPoisonController.h"
#include "game/weapons/ParticleCrossController.h"
#include "game/weapons/ParticleSkullSmallController.h"
#include "game/weapons/AniDrillerController.h"
#include "game/weapons/CallSkillController.h"
#include "game/weapons/ClusterBurst.h"

void registerWeaponTypes() {
    auto& r = engine::TypeRegistry::instance();
    r.add<WeaponController>("WeaponController");
    r.add<BulletCollision2D>("BulletCollision2D");
    r.add<BulletController>("BulletController");
    r.add<BulletPoison>("BulletPoison");
    r.add<GlowPoisonController>("GlowPoisonController");
    r.add<ParticleCrossController>("ParticleCrossController");
    // The only add with a second type argument: it ties this type to ParticleCrossController,
    // which is already registered by the line before.
    r.add<ParticleSkullSmallController, ParticleCrossController>("ParticleSkullSmallController");
    r.add<AniDrillerController>("AniDrillerController");
    r.add<CallSkillController>("CallSkillController");
    r.add<ClusterBurst>("ClusterBurst");
}
