/*
 * Registers a drawable's fields and builds the draw state for its geometry, falling back to the
 * default material when none is set.
 */
#include "engine/render/Drawable.h"

#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Renderer.h"

namespace engine {

void Drawable::describe(TypeBuilder<Drawable>& t) {
    t.field("material", &Drawable::material);
    t.field("sortingOrder", &Drawable::sortingOrder);
}

float Drawable::depth() const { return transform().position().z; }

DrawState Drawable::drawState(Texture* mainTexture) const {
    DrawState s;
    s.material = material ? material.get() : Renderer::defaultMaterial();
    s.mainTexture = mainTexture;
    // Points into this object, which must therefore outlive the batch's flush.
    s.block = block_.isEmpty() ? nullptr : &block_;
    return s;
}

}  // namespace engine
