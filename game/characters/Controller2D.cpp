#include "game/characters/Controller2D.h"

// Placeholder bodies; replaced by the implementation.
void Controller2D::describe(engine::TypeBuilder<Controller2D>& t) {}
void Controller2D::CalculateRaySpacing() {}
void Controller2D::UpdateRaycastOrigins() {}
void Controller2D::Move(engine::Vec3 velocity) {}
void Controller2D::OnStart() {}
void Controller2D::HorizontalCollisions(engine::Vec3& velocity) {}
void Controller2D::VerticalCollisions(engine::Vec3& velocity) {}
void Controller2D::InsetBox(engine::Vec2& min, engine::Vec2& max) const {}
