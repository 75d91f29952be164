/*
 * Combines a timer that the tick runs down with a contact handler that spawns only once the timer
 * has run out.
 */
#include "toolkit/samples/Quarn_SpawnOnCollision.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Contacts.h"
#include "toolkit/core/Quarn_Helper.h"

void Quarn_SpawnOnCollision::describe(engine::TypeBuilder<Quarn_SpawnOnCollision>& t) {
    t.field("RelativeVelocityRequired", &Quarn_SpawnOnCollision::RelativeVelocityRequired);
    t.field("Spawn", &Quarn_SpawnOnCollision::Spawn);
    t.field("SpawnCooldown", &Quarn_SpawnOnCollision::SpawnCooldown);
}

// May fall below zero without effect, since only a value above zero blocks a spawn.
void Quarn_SpawnOnCollision::OnTick() { cooldown -= engine::Time::deltaTime(); }

void Quarn_SpawnOnCollision::OnCollisionContact(const engine::CollisionContact& contact) {
    if (!Spawn || !Spawn->root() || cooldown > 0.0f || contact.points.empty()) return;
    if (glm::length(contact.relativeVelocity) < RelativeVelocityRequired) return;
    // Set only after the speed test, so weak hits do not start the wait. With 0, several contacts
    // in one step can each spawn.
    cooldown = SpawnCooldown;
    const engine::Vec3 point(contact.points.front(), 0.0f);
    Quarn_Helper::CloneSceneObject(Spawn->root(), nullptr, point, transform().rotation());
}
