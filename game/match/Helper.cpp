/*
 * Converts between screen, camera and world to answer what is visible, what lies under a point and
 * which descendant has a name. The pointer lookup reduces to the world-point lookup, which tests
 * colliders on all layers.
 */
#include "game/match/Helper.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

Helper::Bounds Helper::OrthographicBounds(const engine::Camera& camera) {
    const engine::Vec2 screen = camera.screenSize();
    // A zero height divides to 0 (guarded), giving an empty width rather than infinity.
    const float aspect = screen.y != 0.0f ? screen.x / screen.y : 0.0f;
    // orthographicSize is half the visible height: size 5 on a 1920 by 1080 screen gives a height
    // of 10 and a width of about 17.8.
    const float h = 2.0f * camera.orthographicSize;
    Bounds b;
    b.center = camera.transform().position();
    b.size = engine::Vec3(aspect * h, h, 0.0f);
    return b;
}

engine::SceneObject* Helper::GetObjectAtPossition() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        engine::Log::warning("Helper.GetObjectAtPossition: no main camera to convert the pointer position");
        return nullptr;
    }
    const engine::Vec2 screen = engine::Input::pointerPosition();
    // Only x and y of the converted point reach the collider test.
    return GetObjectAtPossition(cam->screenToWorld(engine::Vec3(screen, 10.0f)));
}

engine::SceneObject* Helper::GetObjectAtPossition(engine::Vec3 pos) {
    engine::Collider* c = engine::Physics::overlapPoint(engine::Vec2(pos.x, pos.y), engine::LayerMask::all());
    return c ? &c->object() : nullptr;
}

engine::SceneObject* Helper::FinObjectChildByName(engine::SceneObject* objParent, std::string_view nameChild) {
    // Checked again at each level of the recursion, so an inactive object ends the search of its
    // branch, the starting object included.
    if (!objParent || !objParent->activeInHierarchy()) return nullptr;
    if (objParent->name() == nameChild) return objParent;
    for (engine::SceneObject* c : objParent->children()) {
        if (c->destroyPending()) continue;
        if (engine::SceneObject* found = FinObjectChildByName(c, nameChild)) return found;
    }
    return nullptr;
}
