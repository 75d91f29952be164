#pragma once
// Small scene queries: the world rectangle an orthographic camera shows, the object under a screen
// or world point, and a descendant looked up by name.
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

class Helper {
public:
    /// An axis-aligned box by centre and full size.
    struct Bounds {
        engine::Vec3 center{0.0f};
        engine::Vec3 size{0.0f};
        engine::Vec3 min() const { return center - size * 0.5f; }
        engine::Vec3 max() const { return center + size * 0.5f; }
    };

    /// Centred on the camera, (w/h · 2s, 2s, 0) for screen w × h pixels and orthographic size s.
    static Bounds OrthographicBounds(const engine::Camera& camera);
    /// The object whose collider contains the world point under the primary pointer, or nullptr.
    static engine::SceneObject* GetObjectAtPossition();
    /// The object whose collider contains the world point pos (x, y), or nullptr.
    static engine::SceneObject* GetObjectAtPossition(engine::Vec3 pos);
    /// First of objParent and its active descendants (depth first) named nameChild, or nullptr.
    static engine::SceneObject* FinObjectChildByName(engine::SceneObject* objParent, std::string_view nameChild);
};
