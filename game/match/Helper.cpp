#include "game/match/Helper.h"

// Placeholder bodies; replaced by the implementation.
Helper::Bounds Helper::OrthographicBounds(const engine::Camera& camera) { return {}; }
engine::SceneObject* Helper::GetObjectAtPossition() { return {}; }
engine::SceneObject* Helper::GetObjectAtPossition(engine::Vec3 pos) { return {}; }
engine::SceneObject* Helper::FinObjectChildByName(engine::SceneObject* objParent, std::string_view nameChild) { return {}; }
