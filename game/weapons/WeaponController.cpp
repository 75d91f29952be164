#include "game/weapons/WeaponController.h"

// Placeholder bodies; replaced by the implementation.
void WeaponController::describe(engine::TypeBuilder<WeaponController>& t) {}
bool WeaponController::IsClickMouse(engine::Vec3 pointer) const { return {}; }
engine::Vec2 WeaponController::GetForceFrom(engine::Vec3 fromPos, engine::Vec3 toPos) { return {}; }
void WeaponController::setTrajectoryPoints(engine::Vec3 pStartPosition, engine::Vec2 pVelocity) {}
void WeaponController::Shooter() {}
void WeaponController::EnemyShooter(engine::Vec3 vel) {}
void WeaponController::OnCreated() {}
void WeaponController::OnTick() {}
void WeaponController::Fire(engine::Vec2 impulse, bool clearDots) {}
