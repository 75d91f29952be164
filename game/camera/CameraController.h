#pragma once
// The match view: stays inside the playing field (the "Map_Front" box), follows a bomb or bullet
// in flight, centres on request and pans by dragging while isMove is set.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"

class VantorGameController;

class CameraController : public engine::Component {
public:
    bool isMove = true;  ///< the player may pan the view (saved)
    float speed = 2.0f;  ///< world distance moved per world distance dragged (saved)

    static void describe(engine::TypeBuilder<CameraController>& t);

    /// Centres the view on _target, kept inside the field; keeps the camera's z.
    void MoveCameraToBullet(engine::Vec3 _target);
    /// One panning step from the drag anchors.
    void LeftMouseDrag();

protected:
    void OnStart() override;
    void OnTick() override;

private:
    /// Clamps a view centre into the field (rules applied in order).
    engine::Vec2 Clamp(engine::Vec2 centre) const;

    engine::Ref<engine::SceneObject> map;
    engine::Vec3 clickPosition{0.0f};
    engine::Vec3 currentPosition{0.0f};
    engine::Vec3 cameraPosition{0.0f};
    engine::Ref<VantorGameController> gameController;
};
