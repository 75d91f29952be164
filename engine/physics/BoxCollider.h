#pragma once
// A rectangle centred on the offset in the object's local space.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    ColliderKind kind() const override { return ColliderKind::Box; }

    /// Width and height in local units. Default (1, 1); negative values count as their size.
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);

    /// Saved fields: the base ones and Size.
    static void describe(TypeBuilder<BoxCollider>& t);

protected:
    ColliderGeometry localGeometry() const override;

private:
    Vec2 size_{1.0f, 1.0f};
};

}  // namespace engine
