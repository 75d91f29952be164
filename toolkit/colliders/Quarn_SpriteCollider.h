#pragma once
// Base of the components that give a destructible sprite physics outlines. The outlines live on a
// child scene object named "Colliders" whose local position and scale map alpha-pixel units onto
// the sprite, and they follow the two alpha change messages of the destructible object.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/PhysicsMaterial.h"
#include "toolkit/core/Quarn_Rect.h"

namespace engine {
class Texture;
}
class Quarn_DestructibleSprite;

class Quarn_SpriteCollider : public engine::Component {
public:
    /// Colliders are triggers instead of solid. Default false (saved).
    bool IsTrigger = false;
    /// Shared physics material of every collider; empty uses the colliders' own values (saved).
    engine::Ref<engine::PhysicsMaterial> Material;

    /// Applies IsTrigger and Material to every existing collider.
    virtual void UpdateColliderSettings() = 0;
    /// Rebuilds every collider from the current alpha data.
    virtual void RebuildAllColliders() = 0;
    /// Rebuilds what the changed pixel rectangle (inclusive bounds, alpha pixels) can affect.
    virtual void RebuildColliders(int xMin, int xMax, int yMin, int yMax) = 0;

    /// Requests a full rebuild at the next frame tick.
    void MarkAsDirty();

    /// The "Colliders" child carrying the colliders; nullptr before the first rebuild.
    engine::SceneObject* Child() const { return child.get(); }

    static void describe(engine::TypeBuilder<Quarn_SpriteCollider>& t);

protected:
    /// Builds the colliders once, the first time the component is created.
    void OnCreated() override;
    /// Keeps the child placed over the sprite, then serves a pending full rebuild.
    void OnTick() override;
    /// Activates the child, and with it every collider.
    void OnEnabled() override;
    /// Deactivates the child, taking every collider out of the physics world.
    void OnDisabled() override;
    /// Destroys the child with its colliders.
    void OnDestroyed() override;

    /// Receiver of "OnAlphaTexReplaced": the whole alpha data changed.
    virtual void OnAlphaTexReplaced();
    /// Receiver of "OnAlphaTexModified": the pixels of rect (inclusive bounds) changed.
    virtual void OnAlphaTexModified(const Quarn_Rect& rect);

    /// Finds the sprite, creates the child when missing, gives it this object's layer and tag,
    /// takes the current alpha texture and places the child by the sprite's alpha scale and offset
    /// (each written only when it changes).
    void UpdateCollidable();

    /// First and last block (inclusive) along one axis that a change over pixels [min, max] can
    /// affect, widened by one pixel each way and clipped to [0, blocks); first > last for none.
    struct BlockSpan {
        int First = 0;
        int Last = -1;
    };
    static BlockSpan BlocksAround(int min, int max, int size, int cellSize, int blocks);
    /// Blocks of cellSize along an axis of size pixels, rounded up; 0 for an invalid size.
    static int BlockCount(int size, int cellSize);

    engine::Ref<engine::SceneObject> child;                   ///< the "Colliders" child (saved, remapped in clones)
    engine::Ref<Quarn_DestructibleSprite> destructibleSprite;  ///< the sprite on the same object
    engine::Ref<engine::Texture> alphaTex;                     ///< the sprite's current alpha texture

private:
    void DestroyChild();

    bool dirty = false;
    bool awakeCalled = false;
};
