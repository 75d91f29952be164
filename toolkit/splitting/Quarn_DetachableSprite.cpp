/*
 * Holds a sprite in place while a pinned fixture remains, then releases it once and removes
 * itself. The frame tick and both alpha texture messages lead to CheckFixtures, which first
 * restores the attached state and then looks for a pin. Without one it swaps the colliders and
 * lets the body move.
 */
#include "toolkit/splitting/Quarn_DetachableSprite.h"

#include <algorithm>

#include "engine/data/TypeRegistry.h"
#include "engine/physics/RigidBody.h"
#include "toolkit/colliders/Quarn_SpriteCollider.h"
#include "toolkit/core/Quarn_Fixture.h"
#include "toolkit/core/Quarn_Helper.h"

void Quarn_DetachableSprite::describe(engine::TypeBuilder<Quarn_DetachableSprite>& t) {
    t.field("OldCollider", &Quarn_DetachableSprite::OldCollider);
    t.field("NewCollider", &Quarn_DetachableSprite::NewCollider);
    t.receiver("OnAlphaTexReplaced", &Quarn_DetachableSprite::OnAlphaTexChanged);
    t.receiver("OnAlphaTexModified", &Quarn_DetachableSprite::OnAlphaTexChanged);
    t.operation("CheckFixtures", &Quarn_DetachableSprite::CheckFixtures);
}

void Quarn_DetachableSprite::OnTick() { CheckFixtures(); }

void Quarn_DetachableSprite::OnAlphaTexChanged() { CheckFixtures(); }

engine::RigidBody* Quarn_DetachableSprite::Body() {
    if (!body) body = getComponent<engine::RigidBody>();
    return body.get();
}

// Enforced at each check, so outside changes to the body or the colliders do not last while the
// sprite is attached.
void Quarn_DetachableSprite::UpdateState() {
    if (engine::RigidBody* b = Body(); b != nullptr && !b->isKinematic()) b->setKinematic(true);
    if (Quarn_SpriteCollider* c = OldCollider.get()) c->setEnabled(true);
    if (Quarn_SpriteCollider* c = NewCollider.get()) c->setEnabled(false);
}

bool Quarn_DetachableSprite::AnyPinned() const {
    return std::any_of(fixtures.begin(), fixtures.end(),
                       [](const engine::Ref<Quarn_Fixture>& f) { return f && f->Pinned; });
}

void Quarn_DetachableSprite::CheckFixtures() {
    // Detached already: the removal waits for the end of the frame, the state must not come back.
    if (destroyPending()) return;
    UpdateState();

    // Fixtures that are gone must leave the list first, or a stale pin could keep the sprite
    // attached.
    std::erase_if(fixtures, [](const engine::Ref<Quarn_Fixture>& f) { return Quarn_Fixture::IsGone(f.get()); });
    // The children are searched only when the cached list has no pin left, which spares the search
    // on other ticks and still finds fixtures added since.
    if (!AnyPinned()) {
        fixtures.clear();
        for (Quarn_Fixture* f : object().getComponentsInChildren<Quarn_Fixture>(false))
            if (!Quarn_Fixture::IsGone(f)) fixtures.emplace_back(f);
    }
    if (AnyPinned()) return;

    // From here on the attached state set by UpdateState above is undone in the same call.
    if (Quarn_SpriteCollider* c = OldCollider.get()) Quarn_Helper::Destroy(c);
    if (Quarn_SpriteCollider* c = NewCollider.get()) c->setEnabled(true);
    if (engine::RigidBody* b = Body(); b != nullptr && b->isKinematic()) b->setKinematic(false);
    Quarn_Helper::Destroy(this);
}
