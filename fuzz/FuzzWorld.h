#pragma once
// The clean world the scene and collider fuzz targets start each run from: no scene objects, an
// empty physics world and frame loop, no destructibles left registered, and an asset cache that
// reads the run's files afresh.
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetStore.h"
#include "engine/physics/Physics.h"
#include "toolkit/colliders/ToolkitColliderTypes.h"

namespace fuzzsupport {

inline void resetWorld() {
    engine::Scene::resetAll();
    engine::Physics::reset();
    engine::FrameLoop::reset();
    resetToolkitColliderState();
    engine::AssetStore::collect();
    engine::AssetStore::clearCache();
}

}  // namespace fuzzsupport
