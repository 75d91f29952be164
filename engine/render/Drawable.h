#pragma once
// Base of every component drawn in the world (sprite renderers, mesh renderers, particle
// emitters): a shared material, a sorting order and a per-object property block. Draw order:
// sorting order (lower first), then depth (larger world z, farther from the camera, first), then
// creation order.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/DrawBatcher.h"
#include "engine/render/Material.h"
#include "engine/render/PropertyBlock.h"

namespace engine {

template <class T>
class TypeBuilder;
class Camera;

/// What a drawable draws into: the batcher, the camera and the camera's world view rectangle.
struct DrawContext {
    DrawBatcher& batcher;
    const Camera& camera;
    RectF view;         ///< world rectangle the camera sees (valid when cull is true)
    bool cull = false;  ///< false when the camera is rotated: draw everything
    /// True when a world box (min, max) may be seen.
    bool visible(Vec2 min, Vec2 max) const {
        return !cull || (max.x >= view.x && min.x <= view.xMax() && max.y >= view.y && min.y <= view.yMax());
    }
};

class Drawable : public Component {
public:
    Ref<Material> material;  ///< shared material (saved); empty draws with "Sprites-Default"
    int sortingOrder = 0;    ///< lower draws first (saved)

    static void describe(TypeBuilder<Drawable>& t);

    /// The shared material, or nullptr when none is set.
    Material* sharedMaterial() const { return material.get(); }
    void setSharedMaterial(Material* m) { material = Ref<Material>(m); }

    /// Takes a copy of the block's values as they are now; later changes to `block` do not reach
    /// this object. An empty block clears the object's values.
    void setPropertyBlock(const PropertyBlock& block) { block_ = block; }
    /// Copies the object's values into `out`.
    void getPropertyBlock(PropertyBlock& out) const { out = block_; }
    const PropertyBlock& propertyBlock() const { return block_; }
    bool hasPropertyBlock() const { return !block_.isEmpty(); }
    void clearPropertyBlock() { block_.clear(); }

    /// World depth used for ordering (world z of the object).
    float depth() const;
    /// Adds this object's geometry; called by the renderer in draw order while on.
    virtual void draw(DrawContext& context) = 0;

protected:
    /// The state for geometry with this main texture: material (or the default), property block.
    DrawState drawState(Texture* mainTexture) const;

private:
    PropertyBlock block_;
};

}  // namespace engine
