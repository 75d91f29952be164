#pragma once
// Shows a sprite chosen by the damage of the object's damageable: after each "OnDamageInflicted"
// the sprite renderer shows the level with the highest requirement the damage has reached (among
// equal requirements the later level). Without levels, the sprite shown at creation becomes the
// level of requirement 0.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldCodec.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
template <class T>
class TypeBuilder;
}  // namespace engine

class Quarn_Damageable;

class Quarn_SwappableSprite : public engine::Component {
public:
    /// One sprite and the damage from which it is shown.
    class DamageLevel {
    public:
        /// Shown at this level; empty shows no sprite.
        engine::Ref<engine::Sprite> Sprite;
        /// Damage needed for this level. Default 0.
        float DamageRequired = 0.0f;

        static void describe(engine::RecordBuilder<DamageLevel>& r);
    };

    /// The levels in the order they are weighed. Created empty.
    std::vector<DamageLevel> DamageLevels;

    static void describe(engine::TypeBuilder<Quarn_SwappableSprite>& t);

    /// Appends a level; the reference stays valid until DamageLevels next changes size.
    DamageLevel& AddDamageLevel(engine::Sprite* sprite, float damageRequired);
    /// Shows the sprite of the level the damageable's damage has reached.
    void UpdateSprite();
    /// Without levels: adds one holding the renderer's current sprite, at requirement 0.
    void UpdateDamageLevels();
    /// "OnDamageInflicted" receiver: UpdateSprite.
    void OnDamageInflicted(float amount);

protected:
    void OnCreated() override;

private:
    engine::SpriteRenderer* Renderer();

    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<Quarn_Damageable> damageable;
};
