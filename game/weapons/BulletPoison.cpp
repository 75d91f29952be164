/*
 * Answers a trigger contact with a character by attaching an effect, setting the poison flag and
 * playing a sound; it does not end the projectile itself.
 */
#include "game/weapons/BulletPoison.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contacts.h"
#include "game/audio/VantorSoundController.h"
#include "game/characters/Player.h"

void BulletPoison::describe(engine::TypeBuilder<BulletPoison>& t) {
    t.field("poisonTemplate", &BulletPoison::poisonTemplate);
}

void BulletPoison::OnTriggerContact(const engine::TriggerContact& contact) {
    if (!contact.other) return;
    engine::SceneObject& who = contact.other->object();
    if (!who.compareTag("Player") && !who.compareTag("Enemy")) return;
    if (poisonTemplate) {
        // Created as a child of the character, so the effect moves with it.
        scene().instantiate(*poisonTemplate, who.transform().position(), glm::identity<engine::Quat>(), &who);
    } else {
        engine::Log::warning("BulletPoison on '" + object().name() + "': no poisonTemplate to attach");
    }
    // Set even when no template exists: the poison does not depend on its visible effect.
    if (Player* p = who.getComponent<Player>()) p->isPoison = true;
    if (auto* sound = VantorSoundController::Instance.get()) sound->PlayMusicGame("Poison");
}
