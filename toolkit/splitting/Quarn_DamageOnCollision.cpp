/*
 * Scales the contact speed into an impact, drops weak ones and passes the rest on.
 */
#include "toolkit/splitting/Quarn_DamageOnCollision.h"

#include "engine/data/TypeRegistry.h"
#include "engine/physics/Contacts.h"
#include "toolkit/core/Quarn_Damageable.h"

void Quarn_DamageOnCollision::describe(engine::TypeBuilder<Quarn_DamageOnCollision>& t) {
    t.field("DamageScale", &Quarn_DamageOnCollision::DamageScale);
    t.field("DamageThreshold", &Quarn_DamageOnCollision::DamageThreshold);
}

void Quarn_DamageOnCollision::OnCollisionContact(const engine::CollisionContact& contact) {
    const float impact = glm::length(contact.relativeVelocity) * DamageScale;
    // An impact equal to the threshold counts: velocity (3, 4) at scale 1 gives 5 and passes a
    // threshold of 5. Written negated, the test also rejects NaN.
    if (!(DamageThreshold <= impact)) return;
    if (!damageable) damageable = getComponent<Quarn_Damageable>();
    if (Quarn_Damageable* d = damageable.get()) d->InflictDamage(impact);
}
