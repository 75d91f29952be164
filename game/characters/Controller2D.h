#pragma once
// Moves a character without a physics body: short rays from the edges of its box collider (inset
// by skinWidth) shorten each frame's displacement so that the box stops just short of the terrain,
// and record on which sides contact happened. Its vertical pass also ends the character's jump and
// knock-back.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"

class Player;

class Controller2D : public engine::Component {
public:
    /// Corner points of the inset box, world units.
    struct RaycastOrigins {
        engine::Vec2 topLeft{0.0f}, topRight{0.0f}, bottomLeft{0.0f}, bottomRight{0.0f};
    };
    /// Contact flags of the last move.
    struct CollisionInfo {
        bool above = false, below = false, left = false, right = false;
        void Reset() { above = below = left = right = false; }
    };

    /// Inset of the ray origins inside the box, world units.
    static constexpr float skinWidth = 0.015f;

    engine::LayerMask collisionMask;      ///< layers the rays report (saved)
    std::int32_t horizontalRayCount = 4;  ///< raised to at least 2 at start (saved)
    std::int32_t verticalRayCount = 4;    ///< raised to at least 2 at start (saved)
    CollisionInfo collisions;

    static void describe(engine::TypeBuilder<Controller2D>& t);

    /// Spacing of the rays over the inset box; runs once at start.
    void CalculateRaySpacing();
    /// Corner points of the inset box as it is now.
    void UpdateRaycastOrigins();
    /// Moves by this frame's displacement (world units), shortened by the terrain.
    void Move(engine::Vec3 velocity);

    float HorizontalRaySpacing() const { return horizontalRaySpacing; }
    float VerticalRaySpacing() const { return verticalRaySpacing; }
    const RaycastOrigins& Origins() const { return raycastOrigins; }

protected:
    void OnStart() override;

private:
    void HorizontalCollisions(engine::Vec3& velocity);
    void VerticalCollisions(engine::Vec3& velocity);
    /// The collider's world bounds shrunk by skinWidth on every side (min, max).
    void InsetBox(engine::Vec2& min, engine::Vec2& max) const;

    float horizontalRaySpacing = 0.0f;
    float verticalRaySpacing = 0.0f;
    engine::Ref<engine::BoxCollider> collider;
    RaycastOrigins raycastOrigins;
    engine::Ref<Player> player;
};
