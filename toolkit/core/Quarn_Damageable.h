#pragma once
// A damage counter for a scene object. Damage is ignored while the object is younger than
// ActivateDelay; each accepted amount is announced to the object and its descendants
// ("OnDamageInflicted" with the amount) and may destroy the object once DamageLimit is reached.
// A split ("OnDestructibleSplit") starts every piece afresh.
#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_SplitData;

class Quarn_Damageable : public engine::Component {
public:
    /// Damage taken since creation or the last split.
    float Damage = 0.0f;
    /// Seconds (scaled) since creation or the last split.
    float Age = 0.0f;
    /// Damage is ignored while Age is below this. Default 0.5 s.
    float ActivateDelay = 0.5f;
    /// Reaching DamageLimit destroys the object. Default false.
    bool AllowDestruction = false;
    /// Damage at which destruction happens. Default 100.
    float DamageLimit = 100.0f;

    static void describe(engine::TypeBuilder<Quarn_Damageable>& t);

    /// Adds amount (ignored when 0, not a number, or while Age < ActivateDelay).
    void InflictDamage(float amount);
    /// Destroys the object when destruction is allowed and the limit is reached.
    void UpdateDestruction();
    /// "OnDestructibleSplit" receiver: Damage and Age back to 0.
    void OnDestructibleSplit(const Quarn_SplitData& splitData);

protected:
    void OnTick() override;
};
