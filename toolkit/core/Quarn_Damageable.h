#pragma once
// A damage counter for a scene object. Damage is ignored while the object is younger than
// ActivateDelay; each accepted amount is announced to the object and its descendants
// ("OnDamageInflicted" with the amount) and, when destruction is allowed, reaching DamageLimit
// destroys the object, leaving a copy of ReplaceWith in its place. A split
// ("OnDestructibleSplit") starts every piece afresh, immune again for ActivateDelay seconds.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"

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
    /// Copied in the object's place (world position and rotation, same parent) when it is
    /// destroyed; nothing when empty.
    engine::Ref<engine::Template> ReplaceWith;

    static void describe(engine::TypeBuilder<Quarn_Damageable>& t);

    /// Adds amount (ignored when 0, not a number, or while Age < ActivateDelay), tells the
    /// hierarchy, then UpdateDestruction.
    void InflictDamage(float amount);
    /// With AllowDestruction and Damage ≥ DamageLimit: spawns ReplaceWith, destroys the object.
    void UpdateDestruction();
    /// "OnDestructibleSplit" receiver: Damage and Age back to 0 on every piece.
    void OnDestructibleSplit(const Quarn_SplitData& splitData);

protected:
    /// Ages the object by the scaled frame time.
    void OnTick() override;
};
