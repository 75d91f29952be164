#include "engine/physics/ContactDispatcher.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BodyAnchor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contacts.h"
#include "engine/physics/RigidBody.h"

namespace engine {

void ContactDispatcher::deliver() {
    std::vector<PendingContact> queue;
    queue.swap(queue_);
    for (const PendingContact& c : queue) {
        // Handlers of earlier contacts may have removed either collider.
        if (!c.a || !c.b || !c.a->inWorld() || !c.b->inWorld()) continue;
        deliverTo(c.a, c.b, c, true);
        if (!c.a || !c.b || !c.b->inWorld()) continue;
        deliverTo(c.b, c.a, c, false);
    }
}

void ContactDispatcher::deliverTo(const Ref<Collider>& self, const Ref<Collider>& other, const PendingContact& c,
                                  bool selfIsA) {
    SceneObject* targets[2] = {&self->object(), nullptr};
    RigidBody* body = self->anchor_ ? self->anchor_->rigid : nullptr;
    if (body && &body->object() != targets[0]) targets[1] = &body->object();
    RigidBody* otherBody = other->anchor_ ? other->anchor_->rigid : nullptr;

    // Filled once a component takes the contact: most objects hit (terrain blocks, crates) have
    // no contact hook at all.
    TriggerContact trigger;
    CollisionContact collision;
    bool filled = false;
    auto fill = [&] {
        if (filled) return;
        filled = true;
        if (c.trigger) {
            trigger.collider = self.get();
            trigger.other = other.get();
        } else {
            collision.collider = self.get();
            collision.other = other.get();
            collision.body = body;
            collision.otherBody = otherBody;
            collision.relativeVelocity = selfIsA ? c.velocityB - c.velocityA : c.velocityA - c.velocityB;
            collision.normal = selfIsA ? -c.normal : c.normal;
            collision.points.assign(c.points, c.points + c.pointCount);
        }
    };

    std::vector<Ref<Component>> components;
    for (SceneObject* target : targets) {
        if (!target || !target->alive()) continue;
        components.clear();
        // Taken by handle (a handler may destroy any of them); the world's own components have no
        // contact hooks and are left out: a terrain object can carry a thousand colliders.
        for (const auto& comp : target->components())
            if (comp->takesContacts()) components.emplace_back(comp.get());
        for (const Ref<Component>& comp : components) {
            if (!self || !other) return;
            if (!comp || !comp->activeAndEnabled()) continue;
            fill();
            if (c.trigger)
                ComponentHooks::triggerContact(*comp, trigger);
            else
                ComponentHooks::collisionContact(*comp, collision);
        }
    }
}

}  // namespace engine
