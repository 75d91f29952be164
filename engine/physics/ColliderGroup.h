#pragma once
// The colliders of one scene object. They share the object's transform and therefore the body
// they attach to and their placement in its frame, so the world checks each object once per sync
// instead of each collider.
#include <cstdint>
#include <vector>

#include "engine/physics/Affine2.h"

namespace engine {

class Collider;
class SceneObject;
struct BodyAnchor;

struct ColliderGroup {
    SceneObject* object = nullptr;
    BodyAnchor* anchor = nullptr;  ///< the body the colliders are built on; nullptr until resolved
    std::vector<Collider*> colliders;
    Affine2 pose;                  ///< the object's local space in the body's frame, as built
    bool poseKnown = false;
    bool needsAttach = true;       ///< look up the nearest body again
    std::uint32_t seenOwn = 0;     ///< the object's Transform::changeCount() at the last check
    std::uint32_t seenAnchor = 0;  ///< the body object's, likewise
};

}  // namespace engine
