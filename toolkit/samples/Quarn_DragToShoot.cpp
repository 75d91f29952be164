#include "toolkit/samples/Quarn_DragToShoot.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "toolkit/core/Quarn_Helper.h"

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
        startMousePosition = mousePosition;
    }
    if (!held && down) {
        down = false;
        engine::Camera* camera = engine::Camera::main();
        if (camera && Bullet && Bullet->root()) {
            const engine::Vec3 start = camera->screenToWorld(startMousePosition);
            const engine::Vec3 end = camera->screenToWorld(mousePosition);
            const engine::Vec3 delta = end - start;
            const float angle = std::atan2(delta.x, delta.y);
            const float turn =
                AngleOffset - angle * 57.29578f + engine::Random::range(-0.5f, 0.5f) * AngleRandomness;
            engine::SceneObject* clone =
                Quarn_Helper::CloneSceneObject(Bullet->root(), nullptr, start, engine::rotationZ(turn));
            if (clone)
                if (auto* body = clone->getComponent<engine::RigidBody>())
                    body->setVelocity(engine::Vec2(delta.x, delta.y) * Power);
        }
    }
    engine::SpriteRenderer* indicator = Indicator.get();
    if (!indicator) return;
    indicator->setEnabled(down);
    engine::Camera* camera = engine::Camera::main();
    if (!down || !camera) return;
    const engine::Vec3 start = camera->screenToWorld(startMousePosition);
    const engine::Vec3 end = camera->screenToWorld(mousePosition);
    const engine::Vec3 delta = end - start;
    const float length = glm::length(delta);
    const float angle = std::atan2(delta.x, delta.y);
    engine::Transform& t = indicator->transform();
    t.setPosition(start);
    t.setRotation(engine::rotationZ(-angle * 57.29578f));
    t.setLocalScale(engine::Vec3(length, length, length));
}
