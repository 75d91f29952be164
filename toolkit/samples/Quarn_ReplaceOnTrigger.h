#pragma once
// Destroys this object when a trigger contact reaches it and, with a template set, spawns a copy of
// it in this object's place and destroys the other collider's object too.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_ReplaceOnTrigger : public engine::Component {
public:
    /// What replaces the object; empty: the object is only removed and the other object stays.
    engine::Ref<engine::Template> Spawn;
    /// Contacts with objects of this object's tag are ignored. Default false.
    bool IgnoreSameTag = false;
    /// Contacts with other trigger colliders count. Default false.
    bool CanHitTrigger = false;

    static void describe(engine::TypeBuilder<Quarn_ReplaceOnTrigger>& t);

protected:
    void OnTriggerContact(const engine::TriggerContact& contact) override;
};
