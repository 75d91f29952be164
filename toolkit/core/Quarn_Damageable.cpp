/*
 * Accumulates damage on an object and turns it into destruction. OnTick advances Age,
 * InflictDamage checks Age before adding to Damage, and UpdateDestruction then compares the total
 * with DamageLimit.
 */
#include "toolkit/core/Quarn_Damageable.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "toolkit/core/Quarn_Helper.h"
#include "toolkit/core/Quarn_SplitData.h"

void Quarn_Damageable::describe(engine::TypeBuilder<Quarn_Damageable>& t) {
    t.field("Damage", &Quarn_Damageable::Damage);
    t.field("Age", &Quarn_Damageable::Age);
    t.field("ActivateDelay", &Quarn_Damageable::ActivateDelay);
    t.field("AllowDestruction", &Quarn_Damageable::AllowDestruction);
    t.field("DamageLimit", &Quarn_Damageable::DamageLimit);
    t.field("ReplaceWith", &Quarn_Damageable::ReplaceWith);
    t.receiver("OnDestructibleSplit", &Quarn_Damageable::OnDestructibleSplit);
    t.operation("InflictDamage", &Quarn_Damageable::InflictDamage);
    t.operation("UpdateDestruction", &Quarn_Damageable::UpdateDestruction);
}

void Quarn_Damageable::OnTick() { Age += engine::Time::deltaTime(); }

void Quarn_Damageable::InflictDamage(float amount) {
    // Negative amounts pass this guard and lower Damage.
    if (amount == 0.0f || std::isnan(amount) || Age < ActivateDelay) return;
    Damage += amount;
    Quarn_Helper::SendToHierarchy(&object(), "OnDamageInflicted", amount);
    // Runs after the message, so a receiver that changes Damage or DamageLimit affects this
    // decision.
    UpdateDestruction();
}

void Quarn_Damageable::UpdateDestruction() {
    // The negated comparison also returns when either value is NaN.
    if (!AllowDestruction || !(Damage >= DamageLimit)) return;
    // A receiver of the damage message may already have destroyed the object.
    if (object().destroyPending()) return;
    if (engine::Template* replacement = ReplaceWith.get(); replacement != nullptr && replacement->root() != nullptr) {
        // The copy is made before Destroy because it takes its parent, position and rotation from
        // this object.
        Quarn_Helper::CloneSceneObject(replacement->root(), object().parent(), transform().position(),
                                       transform().rotation());
    }
    Quarn_Helper::Destroy(&object());
}

void Quarn_Damageable::OnDestructibleSplit(const Quarn_SplitData&) {
    Damage = 0.0f;
    Age = 0.0f;
}
