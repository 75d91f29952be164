/*
 * Moves this object without touching its rotation or scale; when the target is lost, it stays
 * where it last was.
 */
#include "toolkit/samples/Quarn_Follow.h"

#include "engine/data/TypeRegistry.h"

void Quarn_Follow::describe(engine::TypeBuilder<Quarn_Follow>& t) {
    t.field("Target", &Quarn_Follow::Target);
    t.field("Offset", &Quarn_Follow::Offset);
}

void Quarn_Follow::OnTick() {
    if (engine::SceneObject* target = Target.get()) transform().setPosition(target->transform().position() + Offset);
}
