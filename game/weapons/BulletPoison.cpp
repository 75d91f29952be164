#include "game/weapons/BulletPoison.h"

// Placeholder bodies; replaced by the implementation.
void BulletPoison::describe(engine::TypeBuilder<BulletPoison>& t) {}
void BulletPoison::OnTriggerContact(const engine::TriggerContact& contact) {}
