#include "engine/data/Template.h"

#include "engine/core/Scene.h"

namespace engine {

Template::~Template() {
    // The template scene may already be gone at process exit; only free while it holds the root.
    if (SceneObject* r = root_.get()) Scene::templates().destroyImmediate(r);
}

}  // namespace engine
