#pragma once
// The clean world the scene and collider fuzz targets start each run from: no scene objects, an
// empty physics world and frame loop, no destructibles left registered, and (unless kept) an
// asset cache that reads the run's files afresh.
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetStore.h"
#include "engine/physics/Physics.h"
#include "toolkit/colliders/ToolkitColliderTypes.h"

namespace fuzzsupport {

/// A target whose runs write no asset files keeps the loaded ones (Scene::Assets::KeepLoaded):
/// the default material would otherwise be read from disk at every run.
inline void resetWorld(engine::Scene::Assets assets = engine::Scene::Assets::Forget) {
    engine::Scene::resetAll(assets);
    engine::Physics::reset();
    engine::FrameLoop::reset();
    resetToolkitColliderState();
    engine::AssetStore::collect();
    if (assets == engine::Scene::Assets::Forget) engine::AssetStore::clearCache();
}

}  // namespace fuzzsupport
