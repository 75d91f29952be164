#pragma once
// Poisons every character the projectile's trigger touches: attaches the poison effect and sets
// the character's isPoison.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

class BulletPoison : public engine::Component {
public:
    engine::Ref<engine::Template> poisonTemplate;  ///< the effect attached to the character (saved)

    static void describe(engine::TypeBuilder<BulletPoison>& t);

protected:
    void OnTriggerContact(const engine::TriggerContact& contact) override;
};
