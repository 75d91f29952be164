/*
 * Moves an object by a displacement that raycasts have first cut down to the free distance. Move
 * rebuilds the ray origins and clears the contact flags, then runs the horizontal pass before the
 * vertical one, which relies on the already shortened x, and finally translates the transform. Ray
 * spacing is set in OnStart and not refreshed by Move, while the corner origins are measured on
 * each call. Without a box collider both passes are skipped and the full displacement is applied.
 */
#include "game/characters/Controller2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "game/characters/Player.h"

void Controller2D::describe(engine::TypeBuilder<Controller2D>& t) {
    t.field("collisionMask", &Controller2D::collisionMask);
    t.field("horizontalRayCount", &Controller2D::horizontalRayCount);
    t.field("verticalRayCount", &Controller2D::verticalRayCount);
}

void Controller2D::OnStart() {
    collider = getComponent<engine::BoxCollider>();
    // Optional, hence no warning: without a player the vertical pass still shortens the move but
    // has no jump or knock-back to end.
    player = getComponent<Player>();
    if (!collider)
        engine::Log::warning("Controller2D on '" + object().name() +
                             "': no BoxCollider on the object; moves are not stopped by the terrain");
    CalculateRaySpacing();
}

void Controller2D::InsetBox(engine::Vec2& min, engine::Vec2& max) const {
    const engine::BoxCollider* box = collider.get();
    if (!box) {
        const engine::Vec3 p = transform().position();
        // Both corners fall on the object's position, so the ray spacing comes out as zero.
        min = max = engine::Vec2(p.x, p.y);
        return;
    }
    // The box's corners in world space (exact for any rotation and mirrored scale), so the
    // measurement needs no physics world and follows a transform moved this frame.
    const engine::Vec2 half = glm::abs(box->size()) * 0.5f;
    const engine::Vec2 c = box->offset();
    const engine::Mat4& m = transform().localToWorld();
    // Starting from the opposite extremes lets the first corner replace both values.
    min = engine::Vec2(std::numeric_limits<float>::max());
    max = engine::Vec2(std::numeric_limits<float>::lowest());
    // Bit 0 of i picks the x side and bit 1 the y side: in local space i = 1 is the bottom right
    // corner and i = 2 the top left.
    for (int i = 0; i < 4; ++i) {
        const engine::Vec2 local(c.x + ((i & 1) ? half.x : -half.x), c.y + ((i & 2) ? half.y : -half.y));
        const engine::Vec4 w = m * engine::Vec4(local, 0.0f, 1.0f);
        min = glm::min(min, engine::Vec2(w.x, w.y));
        max = glm::max(max, engine::Vec2(w.x, w.y));
    }
    // Sides at 0 and 1 become 0.015 and 0.985. Sides at 0 and 0.02 would cross, at 0.015 and
    // 0.005, and end together at 0.01.
    min += engine::Vec2(skinWidth);
    max -= engine::Vec2(skinWidth);
    // A box thinner than twice the skin collapses to its centre line rather than turning inside out.
    for (int a = 0; a < 2; ++a)
        if (min[a] > max[a]) min[a] = max[a] = (min[a] + max[a]) * 0.5f;
}

void Controller2D::CalculateRaySpacing() {
    engine::Vec2 min, max;
    InsetBox(min, max);
    // At least two rays keep the divisors below from reaching zero.
    horizontalRayCount = std::max(horizontalRayCount, 2);
    verticalRayCount = std::max(verticalRayCount, 2);
    // Horizontal rays are stacked up the height, hence y here: four rays over 0.97 units leave
    // three gaps of about 0.323.
    horizontalRaySpacing = (max.y - min.y) / static_cast<float>(horizontalRayCount - 1);
    verticalRaySpacing = (max.x - min.x) / static_cast<float>(verticalRayCount - 1);
}

void Controller2D::UpdateRaycastOrigins() {
    engine::Vec2 min, max;
    InsetBox(min, max);
    raycastOrigins.bottomLeft = {min.x, min.y};
    raycastOrigins.bottomRight = {max.x, min.y};
    raycastOrigins.topLeft = {min.x, max.y};
    raycastOrigins.topRight = {max.x, max.y};
}

void Controller2D::Move(engine::Vec3 velocity) {
    UpdateRaycastOrigins();
    collisions.Reset();
    if (collider) {
        if (velocity.x != 0.0f) HorizontalCollisions(velocity);
        if (velocity.y != 0.0f) VerticalCollisions(velocity);
    }
    if (velocity == engine::Vec3(0.0f)) return;
    // Expressed in the object's own rotation frame; mirrored scale does not turn it around.
    const engine::Vec3 world = transform().rotation() * velocity;
    transform().translate(world);
}

void Controller2D::HorizontalCollisions(engine::Vec3& velocity) {
    const float directionX = velocity.x < 0.0f ? -1.0f : 1.0f;
    // The origins lie skinWidth inside the box, so the ray needs that much extra to cover the
    // whole displacement beyond the edge.
    float rayLength = std::fabs(velocity.x) + skinWidth;
    const engine::Vec2 base = directionX < 0.0f ? raycastOrigins.bottomLeft : raycastOrigins.bottomRight;
    for (std::int32_t i = 0; i < horizontalRayCount; ++i) {
        const engine::Vec2 origin = base + engine::Vec2(0.0f, horizontalRaySpacing * static_cast<float>(i));
        const engine::RayHit hit =
            engine::Physics::castRay(origin, engine::Vec2(directionX, 0.0f), rayLength, collisionMask);
        if (!hit) continue;
        // Takes the skin off again: a hit at 0.115 leaves a move of 0.1. A hit nearer than
        // skinWidth turns the sign, so the box backs away: 0.005 gives 0.01 the other way.
        velocity.x = (hit.distance - skinWidth) * directionX;
        // Later rays reach only as far as the nearest hit so far, so a farther surface cannot
        // lengthen the move again.
        rayLength = hit.distance;
        collisions.left = directionX < 0.0f;
        collisions.right = directionX > 0.0f;
    }
}

void Controller2D::VerticalCollisions(engine::Vec3& velocity) {
    const float directionY = velocity.y < 0.0f ? -1.0f : 1.0f;
    float rayLength = std::fabs(velocity.y) + skinWidth;
    const engine::Vec2 base = directionY < 0.0f ? raycastOrigins.bottomLeft : raycastOrigins.topLeft;
    Player* owner = player.get();
    for (std::int32_t i = 0; i < verticalRayCount; ++i) {
        // Adding velocity.x casts from where the box will stand after the horizontal move, so the
        // ground is tested at the new place.
        const engine::Vec2 origin =
            base + engine::Vec2(verticalRaySpacing * static_cast<float>(i) + velocity.x, 0.0f);
        const engine::RayHit hit =
            engine::Physics::castRay(origin, engine::Vec2(0.0f, directionY), rayLength, collisionMask);
        if (!hit) continue;
        velocity.y = (hit.distance - skinWidth) * directionY;
        rayLength = hit.distance;
        collisions.below = directionY < 0.0f;
        collisions.above = directionY > 0.0f;
        if (!owner) continue;
        // A right jump ends at any vertical contact, a left one only close to the surface.
        if ((hit.distance < 0.1f && owner->move == Player::Move::JumpLeft) || owner->move == Player::Move::JumpRight)
            owner->move = Player::Move::None;
        // Distance counts from the inset origin, so 0.1 here is 0.085 beyond the box's edge. A
        // close hit above ends the knock-back just as one below does.
        if (hit.distance < 0.1f && owner->isCollectBullet) owner->isCollectBullet = false;
    }
}
