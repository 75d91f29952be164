/*
 * Connects the media layers to the engine by filling the type registry, the asset loaders and the
 * frame loop's input hook.
 */
#include "engine/audio/MediaTypes.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/data/AssetStore.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"

namespace engine {

void registerMediaTypes() {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<AudioSource>("AudioSource");
    r.add<Animator>("Animator");
    AssetStore::registerLoader<AudioClip>(&AudioClip::loadAsset);
    AssetStore::registerLoader<AnimationClip>(&AnimationClip::loadAsset);
}

void installMediaFrameHook(void (*pump)()) {
    // Assignment replaces any input hook set before.
    FrameLoop::hooks().input = [pump] {
        if (pump) pump();
        Input::beginFrame();
        // Unscaled time keeps audio updates independent of the time scale; the frame loop sets it
        // before calling this hook.
        Audio::update(Time::unscaledDeltaTime());
    };
}

}  // namespace engine
