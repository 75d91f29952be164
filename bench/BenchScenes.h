#pragma once
// Scene set-up shared by the benchmarks that build real toolkit objects: type registration and the
// reset of every scene, physics and toolkit static between runs, so that ours and a peer's program
// measure the same scene.
#include "bench/BenchMaps.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetStore.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RegisterRenderTypes.h"
#include "toolkit/colliders/ToolkitColliderTypes.h"
#include "toolkit/core/Quarn_Destructible.h"
#include "toolkit/core/Quarn_DestructibleSprite.h"
#include "toolkit/core/ToolkitCoreTypes.h"
#include "toolkit/splitting/Quarn_SplitBuilder.h"
#include "toolkit/splitting/Quarn_Splittable.h"
#include "toolkit/splitting/ToolkitSplittingTypes.h"

namespace benchscenes {

/// Empties the scenes, the physics world, the frame loop and the toolkit's collider statics.
inline void ResetColliderWorld() {
    engine::Scene::resetAll();
    engine::Physics::reset();
    engine::FrameLoop::reset();
    resetToolkitColliderState();
}

/// Registers the component types of the collider benchmarks once and quiets the log below warnings.
inline void RegisterColliderTypes() {
    static const bool registered = [] {
        engine::Log::setStderrLevel(engine::LogLevel::Warning);
        engine::registerPhysicsTypes();
        engine::registerRenderTypes();
        registerToolkitCoreTypes();
        registerToolkitColliderTypes();
        return true;
    }();
    (void)registered;
}

/// Registers the component types of the split benchmarks once.
inline void RegisterSplitTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::registerPhysicsTypes();
    engine::registerRenderTypes();
    registerToolkitCoreTypes();
    registerToolkitSplittingTypes();
}

/// Empties the scenes, unused assets and the toolkit's split statics.
inline void ResetSplitWorld() {
    engine::Scene::resetAll();
    engine::AssetStore::collect();
    Quarn_SplitBuilder::ResetStatics(false);
    Quarn_Destructible::Destructibles.clear();
    Quarn_DestructibleSprite::DestructibleSprites.clear();
}

/// A splittable destructible sprite holding alpha, in the active scene (owned by the scene).
inline Quarn_Splittable* MakeSplitObject(const benchmaps::Alpha& alpha) {
    engine::SceneObject* o = engine::Scene::active().createObject("Map");
    auto* d = o->addComponent<Quarn_DestructibleSprite>();
    auto* s = o->addComponent<Quarn_Splittable>();
    d->ReplaceAlphaWith(alpha.data, alpha.width, alpha.height);
    d->AlphaTex();  // built once here, as the stamp that triggers a split would have
    return s;
}

}  // namespace benchscenes
