#pragma once
// The match background: moves with the view so that it always covers it; follows, centres and
// drags like the camera.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"

class VantorGameController;

class MapController : public engine::Component {
public:
    bool isMove = true;  ///< the player may drag the background (saved)
    float speed = 2.0f;  ///< world distance moved per world distance dragged (saved)

    static void describe(engine::TypeBuilder<MapController>& t);

    /// Moves the background to _target, kept covering the view; keeps its z.
    void MoveMapToBullet(engine::Vec3 _target);
    /// One panning step from the drag anchors.
    void LeftMouseDrag();

protected:
    void OnStart() override;
    void OnTick() override;

private:
    engine::Vec2 Clamp(engine::Vec2 position) const;

    engine::Vec3 clickPosition{0.0f};
    engine::Vec3 currentPosition{0.0f};
    engine::Vec3 mapPosition{0.0f};
    engine::Ref<VantorGameController> gameController;
};
