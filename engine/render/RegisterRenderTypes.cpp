/*
 * Connects the render layer to three engine-wide services: the type registry learns component
 * types by name, the asset store learns how to load each asset type, and the animator gets its
 * default callbacks. The animator callbacks load sprites through the asset store, so they rely on
 * the Sprite loader registered before them. Nothing is loaded here; the callbacks do that when
 * they are run.
 */
#include "engine/render/RegisterRenderTypes.h"

#include "engine/anim/Animator.h"
#include "engine/data/AssetStore.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageLoader.h"
#include "engine/render/Materials.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPanel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

namespace engine {

void registerRenderTypes() {
    TypeRegistry& r = TypeRegistry::instance();
    // The second template argument is the base type. Each base is added before the types that name
    // it, so keep that order when adding one.
    r.add<Drawable>("Drawable");
    r.add<SpriteRenderer, Drawable>("SpriteRenderer");
    r.add<MeshRenderer, Drawable>("MeshRenderer");
    r.add<ParticleEmitter, Drawable>("ParticleEmitter");
    r.add<Camera>("Camera");
    r.add<Canvas>("Canvas");
    r.add<UiRect>("UiRect");
    r.add<UiGraphic>("UiGraphic");
    r.add<UiImage, UiGraphic>("UiImage");
    r.add<UiText, UiGraphic>("UiText");
    r.add<UiSelectable>("UiSelectable");
    r.add<UiButton, UiSelectable>("UiButton");
    r.add<UiSlider, UiSelectable>("UiSlider");
    r.add<UiPanel>("UiPanel");

    AssetStore::registerLoader<Texture>(&ImageLoader::loadTexture);
    AssetStore::registerLoader<Sprite>(&ImageLoader::loadSprite);
    AssetStore::registerLoader<Material>(&Materials::load);
    AssetStore::registerLoader<Mesh>(&Mesh::load);

    Animator::setDefaultFrameSink([](Animator& a, const AnimationClip& clip, int frame) {
        // A frame number outside the clip leaves the present sprite showing; for a clip without
        // frames that is any number.
        if (frame < 0 || frame >= static_cast<int>(clip.frames.size())) return;
        // Objects without a SpriteRenderer are skipped.
        if (auto* sr = a.getComponent<SpriteRenderer>()) sr->sprite = AssetStore::load<Sprite>(clip.frames[frame]);
    });
    // A frame's picture is read and rasterized on its first load (milliseconds for a character
    // frame); the animators queue their frames and the queue is loaded a few milliseconds a frame.
    Animator::setDefaultFramePreloader([](const std::string& path) { AssetStore::load<Sprite>(path); });
}

}  // namespace engine
