#include "game/camera/MapController.h"

// Placeholder bodies; replaced by the implementation.
void MapController::describe(engine::TypeBuilder<MapController>& t) {}
void MapController::MoveMapToBullet(engine::Vec3 _target) {}
void MapController::LeftMouseDrag() {}
void MapController::OnStart() {}
void MapController::OnTick() {}
engine::Vec2 MapController::Clamp(engine::Vec2 position) const { return {}; }
