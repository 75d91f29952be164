#include "game/camera/CameraController.h"

// Placeholder bodies; replaced by the implementation.
void CameraController::describe(engine::TypeBuilder<CameraController>& t) {}
void CameraController::MoveCameraToBullet(engine::Vec3 _target) {}
void CameraController::LeftMouseDrag() {}
void CameraController::OnStart() {}
void CameraController::OnTick() {}
engine::Vec2 CameraController::Clamp(engine::Vec2 centre) const { return {}; }
