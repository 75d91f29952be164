/*
 * Turns a press of the required key into one clone. The key and template are checked before the
 * pointer is projected, and without a main camera there is no point, so no copy is made.
 */
#include "toolkit/samples/Quarn_ClickToSpawn.h"

#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "toolkit/core/Quarn_Helper.h"
#include "toolkit/samples/Quarn_PointerPlane.h"

void Quarn_ClickToSpawn::describe(engine::TypeBuilder<Quarn_ClickToSpawn>& t) {
    t.field("Template", &Quarn_ClickToSpawn::Template);
    t.field("Requires", &Quarn_ClickToSpawn::Requires);
}

void Quarn_ClickToSpawn::OnTick() {
    if (!engine::Input::keyDown(Requires) || !Template || !Template->root()) return;
    engine::Vec3 point;
    if (!Quarn_PointerPlane::UnderPointer(point)) return;
    engine::SceneObject* clone = Quarn_Helper::CloneSceneObject(Template->root(), nullptr);
    Quarn_Helper::SetPosition(clone, point);
}
