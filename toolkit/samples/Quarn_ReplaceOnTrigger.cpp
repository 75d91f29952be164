/*
 * Filters trigger contacts by tag and collider kind before it changes anything, so an ignored
 * contact leaves both objects alone.
 */
#include "toolkit/samples/Quarn_ReplaceOnTrigger.h"

#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contacts.h"
#include "toolkit/core/Quarn_Helper.h"

void Quarn_ReplaceOnTrigger::describe(engine::TypeBuilder<Quarn_ReplaceOnTrigger>& t) {
    t.field("Spawn", &Quarn_ReplaceOnTrigger::Spawn);
    t.field("IgnoreSameTag", &Quarn_ReplaceOnTrigger::IgnoreSameTag);
    t.field("CanHitTrigger", &Quarn_ReplaceOnTrigger::CanHitTrigger);
}

void Quarn_ReplaceOnTrigger::OnTriggerContact(const engine::TriggerContact& contact) {
    engine::Collider* other = contact.other;
    // Once removal is pending, further contacts are dropped, so one object spawns at most one
    // copy.
    if (!other || object().destroyPending()) return;
    if (IgnoreSameTag && other->object().tag() == object().tag()) return;
    if (!CanHitTrigger && other->isTrigger()) return;
    Quarn_Helper::Destroy(&object());
    if (!Spawn || !Spawn->root()) return;
    Quarn_Helper::CloneSceneObject(Spawn->root(), nullptr, transform().position(), transform().rotation());
    // Reached only when a template was spawned, so without one the other object survives.
    Quarn_Helper::Destroy(&other->object());
}
