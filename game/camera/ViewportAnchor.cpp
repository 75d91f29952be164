/*
 * Converts a stored view point to world x and y through the main camera, at start and on each late
 * tick; without a main camera the object stays put.
 */
#include "game/camera/ViewportAnchor.h"

#include "engine/render/Camera.h"

void ViewportAnchor::describe(engine::TypeBuilder<ViewportAnchor>& t) {
    t.field("viewport", &ViewportAnchor::viewport);
    t.field("depth", &ViewportAnchor::depth);
    t.operation("Place", &ViewportAnchor::Place);
}

void ViewportAnchor::Place() {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const engine::Vec3 p = cam->viewportToWorld({viewport.x, viewport.y, 0.0f});
    // The converted z is dropped in favour of depth.
    transform().setPosition({p.x, p.y, depth});
}

void ViewportAnchor::OnStart() { Place(); }

void ViewportAnchor::OnLateTick() { Place(); }
