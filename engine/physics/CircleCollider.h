#pragma once
// A disc centred on the offset; its radius scales with the larger axis scale of the object.
#include "engine/physics/Collider.h"

namespace engine {

class CircleCollider final : public Collider {
public:
    ColliderKind kind() const override { return ColliderKind::Circle; }

    /// Radius in local units. Default 0.5; negative values count as their size.
    float radius() const { return radius_; }
    void setRadius(float radius);

    /// Saved fields: the base ones and Radius.
    static void describe(TypeBuilder<CircleCollider>& t);

protected:
    ColliderGeometry localGeometry() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
