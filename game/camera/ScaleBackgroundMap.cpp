/*
 * Sets the object's x and y scale once, at start, from the main camera's view size and the
 * sprite's measured extent. Later camera changes are not followed, and if anything needed is
 * absent the scale stays untouched.
 */
#include "game/camera/ScaleBackgroundMap.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

void ScaleBackgroundMap::describe(engine::TypeBuilder<ScaleBackgroundMap>& t) {}

void ScaleBackgroundMap::OnStart() {
    const auto* renderer = getComponent<engine::SpriteRenderer>();
    const engine::Camera* cam = engine::Camera::main();
    engine::Vec3 corners[4];
    if (!renderer || !cam || !renderer->worldCorners(corners)) {
        engine::Log::warning("ScaleBackgroundMap on '" + object().name() +
                             "': needs a SpriteRenderer with a sprite and a main camera; scale left alone");
        return;
    }
    // Taking the extremes of all four corners gives an upright bounding box whatever the corner
    // order, also for a mirrored or rotated sprite.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const engine::Vec3& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    const float bw = maxX - minX;
    const float bh = maxY - minY;
    if (bw <= 0.0f || bh <= 0.0f) {
        engine::Log::warning("ScaleBackgroundMap on '" + object().name() + "': the sprite has no area; scale left alone");
        return;
    }
    const float s = cam->orthographicSize;
    const float z = transform().localScale().z;
    // Each axis gets its own factor, so proportions may change: size 5, aspect 1.6 and an extent
    // of 4 by 2 give scales of 4 and 5.
    transform().setLocalScale({2.0f * s * cam->aspect() / bw, 2.0f * s / bh, z});
}
