#include "game/weapons/BulletCollision2D.h"

// Placeholder bodies; replaced by the implementation.
void BulletCollision2D::describe(engine::TypeBuilder<BulletCollision2D>& t) {}
void BulletCollision2D::CollionActive() {}
void BulletCollision2D::OnStart() {}
void BulletCollision2D::OnTick() {}
void BulletCollision2D::OnTriggerContact(const engine::TriggerContact& contact) {}
void BulletCollision2D::OnCollisionContact(const engine::CollisionContact& contact) {}
void BulletCollision2D::Detonate(engine::Vec3 position, bool withDish) {}
