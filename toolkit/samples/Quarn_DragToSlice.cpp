/*
 * Follows the required key through press and release: the press stores the start, and the release
 * makes one slice between the two ends. The indicator is handled after that, so it is hidden in
 * the very tick the cut is made.
 */
#include "toolkit/samples/Quarn_DragToSlice.h"

#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "toolkit/core/Quarn_Destructible.h"
#include "toolkit/samples/Quarn_PointerPlane.h"

void Quarn_DragToSlice::describe(engine::TypeBuilder<Quarn_DragToSlice>& t) {
    t.field("StampTex", &Quarn_DragToSlice::StampTex);
    t.field("Thickness", &Quarn_DragToSlice::Thickness);
    t.field("Hardness", &Quarn_DragToSlice::Hardness);
    t.field("Indicator", &Quarn_DragToSlice::Indicator);
    t.field("Requires", &Quarn_DragToSlice::Requires);
}

void Quarn_DragToSlice::OnTick() {
    const bool held = engine::Input::key(Requires);
    const engine::Vec3 mousePosition = engine::Input::pointerPosition3();
    if (held && !down) {
        down = true;
        // The start stays a screen position until it is used, so a camera that moves during the
        // drag shifts both ends alike.
        startMousePosition = mousePosition;
    }
    if (!held && down) {
        down = false;
        if (engine::Camera* camera = engine::Camera::main()) {
            const Quarn_PointerPlane::Drag d = Quarn_PointerPlane::WorldDrag(*camera, startMousePosition, mousePosition);
            Quarn_Destructible::SliceAll(engine::Vec2(d.start.x, d.start.y), engine::Vec2(d.end.x, d.end.y), Thickness,
                                         StampTex.get(), Hardness);
        }
    }
    engine::SpriteRenderer* indicator = Indicator.get();
    if (!indicator) return;
    indicator->setEnabled(down);
    engine::Camera* camera = engine::Camera::main();
    if (!down || !camera) return;
    const Quarn_PointerPlane::Drag d = Quarn_PointerPlane::WorldDrag(*camera, startMousePosition, mousePosition);
    engine::Transform& t = indicator->transform();
    // Keeps the indicator's own z, so its depth relative to other sprites is not changed by the
    // drag.
    t.setPosition(engine::Vec3(d.start.x, d.start.y, t.position().z));
    t.setRotation(engine::rotationZ(-d.angle * 57.29578f));
    // Width comes from Thickness and length from the drag: a drag of 3 units at Thickness 1 gives
    // the scale (1, 3, 3).
    t.setLocalScale(engine::Vec3(Thickness, d.length, d.length));
}
