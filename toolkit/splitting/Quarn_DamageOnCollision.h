#pragma once
// Turns collisions into damage: each collision contact of this object's colliders inflicts the
// contact's relative speed × DamageScale on the damageable of the same scene object, when that
// impact reaches DamageThreshold.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_Damageable;

class Quarn_DamageOnCollision : public engine::Component {
public:
    /// Damage per unit of relative speed (world units per second). Default 1.
    float DamageScale = 1.0f;
    /// Smallest impact that inflicts damage. Default 1.
    float DamageThreshold = 1.0f;

    static void describe(engine::TypeBuilder<Quarn_DamageOnCollision>& t);

protected:
    void OnCollisionContact(const engine::CollisionContact& contact) override;

private:
    /// The damageable of the same scene object, found on first use.
    engine::Ref<Quarn_Damageable> damageable;
};
