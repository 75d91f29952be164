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

/// Whether loaded assets stay cached: a target whose runs write no asset files keeps them (the
/// default material would otherwise be read from disk at every run).
enum class Assets { Reread, Keep };

inline void resetWorld(Assets assets = Assets::Reread) {
    engine::Scene::resetAll(assets == Assets::Keep ? engine::Scene::Assets::KeepLoaded : engine::Scene::Assets::Forget);
    engine::Physics::reset();
    engine::FrameLoop::reset();
    resetToolkitColliderState();
    engine::AssetStore::collect();
    if (assets == Assets::Reread) engine::AssetStore::clearCache();
}

}  // namespace fuzzsupport
