/*
 * Turns a pointer press into a single stamp call that reaches the destructible objects through
 * their shared entry point. The press is tested first, so the pointer is projected onto the plane
 * only when needed.
 */
#include "toolkit/samples/Quarn_ClickToStamp.h"

#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "toolkit/core/Quarn_Destructible.h"
#include "toolkit/samples/Quarn_PointerPlane.h"

void Quarn_ClickToStamp::describe(engine::TypeBuilder<Quarn_ClickToStamp>& t) {
    t.field("Layers", &Quarn_ClickToStamp::Layers);
    t.field("StampTex", &Quarn_ClickToStamp::StampTex);
    t.field("Size", &Quarn_ClickToStamp::Size);
    t.field("Angle", &Quarn_ClickToStamp::Angle);
    t.field("Hardness", &Quarn_ClickToStamp::Hardness);
}

void Quarn_ClickToStamp::OnTick() {
    if (!engine::Input::pointerDown()) return;
    engine::Vec3 point;
    if (!Quarn_PointerPlane::UnderPointer(point)) return;
    // Only x and y are passed on, as stamping is two-dimensional.
    Quarn_Destructible::StampAll(engine::Vec2(point.x, point.y), Size, Angle, StampTex.get(), Hardness, Layers);
}
