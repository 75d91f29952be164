/*
 * Moves and zooms the match view while a game is in play. Each tick finds the field and the game
 * controller, follows a projectile, applies zoom and then handles dragging, so a drag has the last
 * word on the position. Positions from all three pass through the same clamp against the field's
 * box. A zoom also makes the background cover the new view. The drag works from anchors stored at
 * the press, which a pinch resets.
 */
#include "game/camera/CameraController.h"

#include <algorithm>
#include <cmath>

#include <SDL_keycode.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiEvents.h"
#include "game/camera/MapController.h"
#include "game/camera/ZoomInput.h"
#include "game/match/VantorGameController.h"

void CameraController::describe(engine::TypeBuilder<CameraController>& t) {
    t.field("isMove", &CameraController::isMove);
    t.field("speed", &CameraController::speed);
    t.field("zoomMin", &CameraController::zoomMin);
    t.field("zoomFactor", &CameraController::zoomFactor);
    t.field("topBand", &CameraController::topBand);
    t.operation("MoveCameraToBullet", &CameraController::MoveCameraToBullet);
    t.operation("LeftMouseDrag", &CameraController::LeftMouseDrag);
    t.operation("ZoomIn", &CameraController::ZoomIn);
    t.operation("ZoomOut", &CameraController::ZoomOut);
}

void CameraController::OnStart() {
    gameController = scene().findComponent<VantorGameController>();
    ZoomInput::install();
    // Wheel turns from before the match (menus) are not meant for this view.
    ZoomInput::clear();
}

engine::Camera* CameraController::ViewCamera() const {
    if (engine::Camera* main = engine::Camera::main()) return main;
    return getComponent<engine::Camera>();
}

engine::Vec2 CameraController::ViewSize() const {
    const engine::Camera* cam = ViewCamera();
    if (!cam) return {0.0f, 0.0f};
    // The orthographic size is half the view's height: size 5 with aspect 1.6 gives a view 16 wide
    // and 10 high.
    return {2.0f * cam->orthographicSize * cam->aspect(), 2.0f * cam->orthographicSize};
}

engine::SceneObject* CameraController::Field() const {
    if (engine::SceneObject* field = map.get()) return field;
    return scene().findObjectWithTag("Map_Front");
}

bool CameraController::FieldHalfSize(engine::Vec2& half) const {
    const engine::SceneObject* field = Field();
    const auto* box = field ? field->getComponent<engine::BoxCollider>() : nullptr;
    if (!box) return false;
    // The field's extent is scaled by this camera object's own x scale, not by the field's.
    half = box->size() * 0.5f * transform().localScale().x;
    return true;
}

// Pushes the view's edges back inside the field, right before left and top before bottom. With the
// field at x 0, half width 20 and a view 16 wide, a centre of 15 would reach 23 and becomes 12. If
// the view is larger than the field the later rule wins, so the left and bottom edges line up with
// the field's. Without a box the centre comes back unchanged.
engine::Vec2 CameraController::Clamp(engine::Vec2 centre) const {
    engine::Vec2 half;
    if (!FieldHalfSize(half)) return centre;
    const engine::Vec3 f = Field()->transform().position();
    const engine::Vec2 view = ViewSize();
    float x = centre.x;
    float y = centre.y;
    if (x + view.x / 2 >= f.x + half.x) x = f.x + half.x - view.x / 2;
    if (x - view.x / 2 <= f.x - half.x) x = f.x - half.x + view.x / 2;
    // A topBand of 0.1 lets a view 10 high rise 1 unit above the field; values outside 0 to 0.5
    // are cut to that range.
    const float above = std::clamp(topBand, 0.0f, 0.5f) * view.y;
    if (y + view.y / 2 >= f.y + half.y + above) y = f.y + half.y + above - view.y / 2;
    if (y - view.y / 2 <= f.y - half.y) y = f.y - half.y + view.y / 2;
    return {x, y};
}

void CameraController::MoveCameraToBullet(engine::Vec3 _target) {
    const engine::Camera* cam = ViewCamera();
    const float z = cam ? cam->transform().position().z : transform().position().z;
    const engine::Vec2 p = Clamp({_target.x, _target.y});
    transform().setPosition({p.x, p.y, z});
}

// Works out the whole movement since the press, not since the last tick. Both screen points are
// converted with the same camera, so the movement already made cancels out of their difference.
// The sign is reversed so the view moves against the pointer: at speed 2, a drag of 1.5 units to
// the right moves it 3 to the left, before clamping.
void CameraController::LeftMouseDrag() {
    const engine::Camera* cam = ViewCamera();
    if (!cam) return;
    const engine::Vec3 worldCurrent = cam->screenToWorld({currentPosition.x, currentPosition.y, 0.0f});
    const engine::Vec3 worldClick = cam->screenToWorld({clickPosition.x, clickPosition.y, 0.0f});
    const engine::Vec3 delta = (worldCurrent - worldClick) * -1.0f * speed;
    const engine::Vec2 p = Clamp({cameraPosition.x + delta.x, cameraPosition.y + delta.y});
    // Dragging sets z to -10, while MoveCameraToBullet keeps the camera's z.
    transform().setPosition({p.x, p.y, -10.0f});
}

engine::Vec2 CameraController::ZoomLimits() const {
    engine::Vec2 half;
    const engine::Camera* cam = ViewCamera();
    if (!cam || !FieldHalfSize(half)) return {0.0f, 0.0f};
    // The width limit is divided by the aspect to compare it with a half height: a field half size
    // of 10 by 6 with aspect 2 gives min(6, 5) = 5.
    const float largest = std::max(0.0f, std::min(half.y, half.x / cam->aspect()));
    return {std::min(zoomMin, largest), largest};
}

void CameraController::ZoomBy(float steps) {
    engine::Camera* cam = ViewCamera();
    // Written as a negated comparison so that a NaN factor is refused too.
    if (!cam || steps == 0.0f || !(zoomFactor > 1.0f)) return;
    const engine::Vec2 limits = ZoomLimits();
    if (limits.y <= 0.0f) return;
    const float current = cam->orthographicSize;
    // Steps multiply rather than add, so equal steps in and out cancel unless a limit cuts in:
    // with factor 1.15, size 5 goes to about 4.35 on one step in and 5.75 on one step out.
    const float wanted = current * std::pow(zoomFactor, -steps);
    float size = current;
    // A zoom never turns around: a view already larger than the field stays as it is on zooming
    // out, and one already smaller than zoomMin on zooming in.
    if (wanted > current) size = std::min(wanted, std::max(limits.y, current));
    else size = std::max(wanted, std::min(limits.x, current));
    if (size == current) return;
    cam->orthographicSize = size;
    // The new size moves the view's edges, so the position is clamped again. This comes before
    // CoverView, which measures the background against the main camera's size and position.
    MoveCameraToBullet(transform().position());
    if (auto* background = scene().findComponent<MapController>()) background->CoverView();
}

void CameraController::HandleZoomInput() {
    float steps = 0.0f;
    if (engine::Input::keyDown(SDLK_KP_PLUS) || engine::Input::keyDown(SDLK_PLUS)) steps += 1.0f;
    if (engine::Input::keyDown(SDLK_KP_MINUS)) steps -= 1.0f;
    const bool pinch = ZoomInput::pinching();
    steps += ZoomInput::take();
    if (steps != 0.0f) ZoomBy(steps);
    if (pinch && dragging_) {
        // The first finger of a pinch also moves the pointer: start the drag again from here
        // so that lifting the second finger does not jump the view.
        clickPosition = engine::Input::pointerPosition3();
        // Read after ZoomBy, so the new anchor includes any shift the zoom's clamping made.
        cameraPosition = transform().position();
    }
}

void CameraController::OnTick() {
    // Retried each tick until the field exists; nothing below runs before that.
    if (!map) {
        map = scene().findObjectWithTag("Map_Front");
        if (!map) return;
    }
    if (!map->getComponent<engine::BoxCollider>() && !warnedNoBox_) {
        warnedNoBox_ = true;
        engine::Log::warning("CameraController on '" + object().name() + "': the \"Map_Front\" object '" +
                             map->name() + "' has no BoxCollider; the view is not kept inside a field");
    }
    if (!gameController) gameController = scene().findComponent<VantorGameController>();
    if (!gameController || !gameController->gameState.IsGamePlay) {
        dragging_ = false;
        // Takes the pending zoom steps and drops them, so that scrolling outside play does not
        // zoom the view once play begins.
        ZoomInput::take();
        return;
    }

    // A bomb takes precedence over a bullet when both exist.
    if (engine::SceneObject* bomb = scene().findObjectWithTag("Bomb"))
        MoveCameraToBullet(bomb->transform().position());
    else if (engine::SceneObject* bullet = scene().findObjectWithTag("Bullet"))
        MoveCameraToBullet(bullet->transform().position());

    HandleZoomInput();

    if (!isMove) {
        dragging_ = false;
        return;
    }
    if (engine::Input::pointerDown()) {
        // Checked only at the press: a drag begun on the interface never pans, while one begun on
        // the field goes on when the pointer crosses the interface.
        dragging_ = !engine::UiEvents::pointerOverInterface();
        if (dragging_) {
            clickPosition = engine::Input::pointerPosition3();
            const engine::Camera* cam = ViewCamera();
            cameraPosition = cam ? cam->transform().position() : transform().position();
        }
    }
    if (engine::Input::pointerHeld() && dragging_) {
        currentPosition = engine::Input::pointerPosition3();
        LeftMouseDrag();
    }
    if (engine::Input::pointerUp()) dragging_ = false;
}
