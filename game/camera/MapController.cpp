/*
 * Keeps the match background over the main camera's view. While a game is in play, each tick
 * follows a projectile and then applies dragging, using anchors stored at the press. Both
 * movements go through a clamp that works the opposite way to a camera's: the box must reach past
 * the view on each side. CoverView is the entry for a changed view size and may enlarge the
 * background before moving it.
 */
#include "game/camera/MapController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiEvents.h"
#include "game/camera/ZoomInput.h"
#include "game/match/VantorGameController.h"

void MapController::describe(engine::TypeBuilder<MapController>& t) {
    t.field("isMove", &MapController::isMove);
    t.field("speed", &MapController::speed);
    t.operation("MoveMapToBullet", &MapController::MoveMapToBullet);
    t.operation("LeftMouseDrag", &MapController::LeftMouseDrag);
    t.operation("CoverView", &MapController::CoverView);
}

void MapController::OnStart() { gameController = scene().findComponent<VantorGameController>(); }

bool MapController::HalfSize(engine::Vec2& half) const {
    const auto* box = getComponent<engine::BoxCollider>();
    if (!box) return false;
    // The x scale serves both axes, so the result matches the box only while x and y scales are
    // equal; CoverView multiplies both by the same factor.
    half = box->size() * 0.5f * transform().localScale().x;
    return true;
}

// Closes any gap between a background edge and the view's edge, right before left and top before
// bottom. With the view spanning -8 to 8 and a half width of 10, a position of 3 puts the left
// edge at -7 and is moved back to 2. If the box is smaller than the view the later rule wins, so
// the left or bottom edges meet and the opposite side stays uncovered.
engine::Vec2 MapController::Clamp(engine::Vec2 position) const {
    engine::Vec2 half;
    const engine::Camera* cam = engine::Camera::main();
    if (!cam || !HalfSize(half)) return position;
    const engine::Vec3 c = cam->transform().position();
    const float vw = 2.0f * cam->orthographicSize * cam->aspect();
    const float vh = 2.0f * cam->orthographicSize;
    float x = position.x;
    float y = position.y;
    if (x + half.x <= c.x + vw / 2) x = c.x + vw / 2 - half.x;
    if (x - half.x >= c.x - vw / 2) x = c.x - vw / 2 + half.x;
    if (y + half.y <= c.y + vh / 2) y = c.y + vh / 2 - half.y;
    if (y - half.y >= c.y - vh / 2) y = c.y - vh / 2 + half.y;
    return {x, y};
}

void MapController::MoveMapToBullet(engine::Vec3 _target) {
    const engine::Vec2 p = Clamp({_target.x, _target.y});
    transform().setPosition({p.x, p.y, transform().position().z});
}

void MapController::LeftMouseDrag() {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const engine::Vec3 worldCurrent = cam->screenToWorld({currentPosition.x, currentPosition.y, 0.0f});
    const engine::Vec3 worldClick = cam->screenToWorld({clickPosition.x, clickPosition.y, 0.0f});
    const engine::Vec3 delta = (worldCurrent - worldClick) * -1.0f * speed;
    // The movement is measured from the position stored at the press, so repeated ticks with a
    // still pointer give the same target.
    const engine::Vec3 target = mapPosition + delta;
    const engine::Vec2 p = Clamp({target.x, target.y});
    transform().setPosition({p.x, p.y, target.z});
}

void MapController::CoverView() {
    engine::Vec2 half;
    const engine::Camera* cam = engine::Camera::main();
    // Zero half sizes are refused here because they are divisors below.
    if (!cam || !HalfSize(half) || half.x <= 0.0f || half.y <= 0.0f) return;
    const float vw = 2.0f * cam->orthographicSize * cam->aspect();
    const float vh = 2.0f * cam->orthographicSize;
    // The axis that falls shortest sets the growth: a 24 by 12 view over a box with half size 10
    // by 8 needs max(1.2, 0.75) = 1.2, which makes the half width 12.
    const float grow = std::max(vw / (2.0f * half.x), vh / (2.0f * half.y));
    if (grow > 1.0f) {
        const engine::Vec3 s = transform().localScale();
        transform().setLocalScale({s.x * grow, s.y * grow, s.z});
    }
    // Runs even without growth, since a box that is large enough may still lie off the view. The
    // clamp reads the new scale, so scaling has to come first.
    MoveMapToBullet(transform().position());
}

void MapController::OnTick() {
    if (!getComponent<engine::BoxCollider>() && !warnedNoBox_) {
        warnedNoBox_ = true;
        engine::Log::warning("MapController on '" + object().name() +
                             "': no BoxCollider on the background; it is moved without being kept over the view");
    }
    if (!gameController) gameController = scene().findComponent<VantorGameController>();
    if (!gameController || !gameController->gameState.IsGamePlay) {
        dragging_ = false;
        return;
    }

    // Same precedence as the camera's: a bomb is followed before a bullet.
    if (engine::SceneObject* bomb = scene().findObjectWithTag("Bomb"))
        MoveMapToBullet(bomb->transform().position());
    else if (engine::SceneObject* bullet = scene().findObjectWithTag("Bullet"))
        MoveMapToBullet(bullet->transform().position());

    if (!isMove) {
        dragging_ = false;
        return;
    }
    if (engine::Input::pointerDown()) {
        dragging_ = !engine::UiEvents::pointerOverInterface();
        if (dragging_) {
            clickPosition = engine::Input::pointerPosition3();
            mapPosition = transform().position();
        }
    }
    // Restarting from the current point on each pinching tick keeps the background still, apart
    // from clamping, and avoids a jump when the pinch ends.
    if (dragging_ && ZoomInput::pinching()) {
        // Follows the view's own restart of the drag during a pinch.
        clickPosition = engine::Input::pointerPosition3();
        mapPosition = transform().position();
    }
    if (engine::Input::pointerHeld() && dragging_) {
        currentPosition = engine::Input::pointerPosition3();
        LeftMouseDrag();
    }
    if (engine::Input::pointerUp()) dragging_ = false;
}
