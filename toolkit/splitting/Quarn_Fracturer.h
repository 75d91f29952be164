#pragma once
// Breaks a damaged destructible object into pieces. The fracturer listens for damage
// ("OnDamageInflicted"); once the damageable of its object has taken DamageLimit, it opens a split
// run on the object's destructible, lets the subclass fill the groups (DoFracture) and ends the
// run keeping the groups' order: the first group stays on this object, every other becomes a
// clone. Each piece whose split counts ("OnDestructibleValidSplit") halves its limit and its cuts,
// and a piece that had one cut or none loses the component.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Texture;
template <class T>
class TypeBuilder;
}  // namespace engine

class Quarn_Damageable;
class Quarn_Destructible;
class Quarn_SplitData;

class Quarn_Fracturer : public engine::Component {
public:
    /// Damage at which the object fractures. Default 100.
    float DamageLimit = 100.0f;
    /// Number of cuts; a fracture makes Count + 1 pieces. Default 6.
    std::int32_t Count = 6;
    /// Pieces are blurred (and a sprite's sharpness doubled) after the split. Default true.
    bool Blur = true;

    static void describe(engine::TypeBuilder<Quarn_Fracturer>& t);

    /// Fractures now: a split run on the object's destructible filled by DoFracture.
    void Fracture();
    /// "OnDamageInflicted" receiver: fractures when the damage has reached DamageLimit.
    void OnDamageInflicted(float amount);

protected:
    /// "OnDestructibleValidSplit" receiver, on every piece: halves DamageLimit and Count, and
    /// removes this component when Count was 1 or less.
    virtual void OnDestructibleValidSplit(const Quarn_SplitData& splitData);
    /// Fills the split builder's groups for the texture in alphaTex (width × height).
    virtual void DoFracture() = 0;

    /// The destructible of the same scene object, found on first use.
    engine::Ref<Quarn_Destructible> destructible;
    /// The damageable of the same scene object, found on first use.
    engine::Ref<Quarn_Damageable> damageable;

    /// The texture being fractured and its size; valid only during Fracture().
    static inline engine::Ref<engine::Texture> alphaTex;
    static inline std::int32_t width = 0;
    static inline std::int32_t height = 0;
    static inline std::int32_t total = 0;

private:
    void UpdateFracture();
};
