/*
 * Tracks a drag as a two-state machine driven by the pointer: the press stores the start, and the
 * release clears the state and shoots. The indicator is updated afterwards in the same tick, so it
 * already sees the new state. Both parts convert the drag with the same helper.
 */
#include "toolkit/samples/Quarn_DragToShoot.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "toolkit/core/Quarn_Helper.h"
#include "toolkit/samples/Quarn_PointerPlane.h"

void Quarn_DragToShoot::describe(engine::TypeBuilder<Quarn_DragToShoot>& t) {
    t.field("Bullet", &Quarn_DragToShoot::Bullet);
    t.field("Power", &Quarn_DragToShoot::Power);
    t.field("AngleOffset", &Quarn_DragToShoot::AngleOffset);
    t.field("AngleRandomness", &Quarn_DragToShoot::AngleRandomness);
    t.field("Indicator", &Quarn_DragToShoot::Indicator);
}

void Quarn_DragToShoot::OnTick() {
    const bool held = engine::Input::pointerHeld();
    const engine::Vec3 mousePosition = engine::Input::pointerPosition3();
    if (held && !down) {
        down = true;
        // Kept in screen coordinates and converted on use, so both ends are seen through the
        // camera as it is at that moment.
        startMousePosition = mousePosition;
    }
    if (!held && down) {
        down = false;
        engine::Camera* camera = engine::Camera::main();
        if (camera && Bullet && Bullet->root()) {
            const Quarn_PointerPlane::Drag d = Quarn_PointerPlane::WorldDrag(*camera, startMousePosition, mousePosition);
            // The drag angle grows from +Y towards +X, against the sense of rotationZ, hence the
            // minus sign: a drag straight right is 90 degrees and turns the bullet by -90. A
            // randomness of 10 adds between -5 and 5.
            const float turn =
                AngleOffset - d.angle * 57.29578f + engine::Random::range(-0.5f, 0.5f) * AngleRandomness;
            engine::SceneObject* clone =
                Quarn_Helper::CloneSceneObject(Bullet->root(), nullptr, d.start, engine::rotationZ(turn));
            if (clone)
                if (auto* body = clone->getComponent<engine::RigidBody>())
                    body->setVelocity(engine::Vec2(d.delta.x, d.delta.y) * Power);
        }
    }
    engine::SpriteRenderer* indicator = Indicator.get();
    if (!indicator) return;
    indicator->setEnabled(down);
    engine::Camera* camera = engine::Camera::main();
    if (!down || !camera) return;
    const Quarn_PointerPlane::Drag d = Quarn_PointerPlane::WorldDrag(*camera, startMousePosition, mousePosition);
    engine::Transform& t = indicator->transform();
    t.setPosition(d.start);
    t.setRotation(engine::rotationZ(-d.angle * 57.29578f));
    t.setLocalScale(engine::Vec3(d.length, d.length, d.length));
}
