#include "game/ai/AIEnemy.h"

// Placeholder bodies; replaced by the implementation.
void AIEnemy::describe(engine::TypeBuilder<AIEnemy>& t) {}
void AIEnemy::HitPlayer() {}
int AIEnemy::IdentifyTarget() { return {}; }
bool AIEnemy::CheckCollectMap(engine::Vec3 target) const { return {}; }
bool AIEnemy::CheckPick_Flame(engine::Vec3 target) const { return {}; }
int AIEnemy::ChoosePick() { return {}; }
engine::Vec3 AIEnemy::Launch(float angle, engine::Vec3 target) const { return {}; }
float AIEnemy::Direction(engine::Vec2 a, engine::Vec2 b) { return {}; }
void AIEnemy::OnStart() {}
engine::Sequence AIEnemy::WaitForHitPlayer(engine::Vec3 vel) { co_return; }
