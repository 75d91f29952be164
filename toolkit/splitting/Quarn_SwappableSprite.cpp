/*
 * Matches the displayed sprite to the damage on the object's damageable. Creation seeds the level
 * list from the renderer, and a damage message leads to UpdateSprite, which seeds again if the
 * list is still empty, scans the levels and hands the winner to the renderer. The renderer and the
 * damageable are looked up on first need and then kept in refs.
 */
#include "toolkit/splitting/Quarn_SwappableSprite.h"

#include "engine/data/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/core/Quarn_Damageable.h"

void Quarn_SwappableSprite::DamageLevel::describe(engine::RecordBuilder<DamageLevel>& r) {
    r.field("Sprite", &DamageLevel::Sprite);
    r.field("DamageRequired", &DamageLevel::DamageRequired);
}

void Quarn_SwappableSprite::describe(engine::TypeBuilder<Quarn_SwappableSprite>& t) {
    t.field("DamageLevels", &Quarn_SwappableSprite::DamageLevels);
    t.receiver("OnDamageInflicted", &Quarn_SwappableSprite::OnDamageInflicted);
    t.operation("UpdateSprite", &Quarn_SwappableSprite::UpdateSprite);
}

void Quarn_SwappableSprite::OnCreated() { UpdateDamageLevels(); }

engine::SpriteRenderer* Quarn_SwappableSprite::Renderer() {
    if (!spriteRenderer) spriteRenderer = getComponent<engine::SpriteRenderer>();
    return spriteRenderer.get();
}

void Quarn_SwappableSprite::UpdateDamageLevels() {
    // Levels configured beforehand are kept, and repeated calls cannot add a second default.
    if (!DamageLevels.empty()) return;
    engine::SpriteRenderer* renderer = Renderer();
    if (renderer != nullptr && renderer->sprite) AddDamageLevel(renderer->sprite.get(), 0.0f);
}

Quarn_SwappableSprite::DamageLevel& Quarn_SwappableSprite::AddDamageLevel(engine::Sprite* sprite,
                                                                          float damageRequired) {
    DamageLevel& level = DamageLevels.emplace_back();
    level.Sprite = sprite;
    level.DamageRequired = damageRequired;
    return level;
}

// The amount is ignored because the choice depends on the damageable's current Damage, not on one
// hit.
void Quarn_SwappableSprite::OnDamageInflicted(float) { UpdateSprite(); }

void Quarn_SwappableSprite::UpdateSprite() {
    UpdateDamageLevels();
    if (!damageable) damageable = getComponent<Quarn_Damageable>();
    const float damage = damageable ? damageable->Damage : 0.0f;

    const DamageLevel* choice = nullptr;
    for (const DamageLevel& level : DamageLevels) {
        // With requirements 0, 20, 50 and damage 30, 0 is taken first, 20 replaces it and 50 is
        // not reached.
        if (choice == nullptr ||
            (damage >= level.DamageRequired && level.DamageRequired >= choice->DamageRequired)) {
            choice = &level;
        }
    }
    engine::SpriteRenderer* renderer = Renderer();
    if (choice == nullptr || renderer == nullptr) return;
    if (renderer->sprite.get() != choice->Sprite.get()) renderer->sprite = choice->Sprite;
}
