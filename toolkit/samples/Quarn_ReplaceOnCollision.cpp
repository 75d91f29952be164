/*
 * Handles a contact in two stages: removal is requested first, whatever the strength of the hit,
 * and the later checks decide only whether a copy appears. With 5 required, a hit at speed 4
 * removes the object and spawns nothing.
 */
#include "toolkit/samples/Quarn_ReplaceOnCollision.h"

#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Contacts.h"
#include "toolkit/core/Quarn_Helper.h"

void Quarn_ReplaceOnCollision::describe(engine::TypeBuilder<Quarn_ReplaceOnCollision>& t) {
    t.field("RelativeVelocityRequired", &Quarn_ReplaceOnCollision::RelativeVelocityRequired);
    t.field("Spawn", &Quarn_ReplaceOnCollision::Spawn);
}

void Quarn_ReplaceOnCollision::OnCollisionContact(const engine::CollisionContact& contact) {
    // Several contacts of one step arrive before the removal happens: only the first replaces.
    if (object().destroyPending()) return;
    Quarn_Helper::Destroy(&object());
    if (!Spawn || !Spawn->root() || contact.points.empty()) return;
    if (glm::length(contact.relativeVelocity) < RelativeVelocityRequired) return;
    const engine::Vec3 point(contact.points.front(), 0.0f);
    // The object's transform can still be read here because its removal is only pending.
    Quarn_Helper::CloneSceneObject(Spawn->root(), nullptr, point, transform().rotation());
}
