#pragma once
// Physics outline of a destructible sprite as a single polygon collider traced over the whole alpha
// data; every change rebuilds it whole. Meant for small sprites: the trace covers every pixel.
#include "engine/physics/PolygonCollider.h"
#include "toolkit/colliders/Quarn_SpriteCollider.h"

class Quarn_AutoSpriteCollider : public Quarn_SpriteCollider {
public:
    /// Cosine of the smallest turn the traced outline keeps.
    static constexpr float TraceDetail = 0.9f;

    void UpdateColliderSettings() override;
    /// Replaces the collider with a new trace of the current alpha data. A sprite without solid
    /// pixels ends with a disabled collider; one without alpha data ends with none.
    void RebuildAllColliders() override;
    /// Whatever the rectangle: RebuildAllColliders().
    void RebuildColliders(int xMin, int xMax, int yMin, int yMax) override;

    /// The traced collider on the "Colliders" child, or nullptr.
    engine::PolygonCollider* Collider() const { return collider.get(); }

    static void describe(engine::TypeBuilder<Quarn_AutoSpriteCollider>& t);

private:
    void DestroyCollider();

    engine::Ref<engine::PolygonCollider> collider;
};
