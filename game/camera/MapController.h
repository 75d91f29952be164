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
    /// After a zoom: grows the background (x and y scale alike) until its box can cover the
    /// view, then moves it back over the view. Never shrinks it.
    void CoverView();
    /// True while a drag that began with isMove set is following the pointer.
    bool dragging() const { return dragging_; }

protected:
    void OnStart() override;
    void OnTick() override;

private:
    engine::Vec2 Clamp(engine::Vec2 position) const;
    /// Background half size (Bx, By); false without a box collider on this object.
    bool HalfSize(engine::Vec2& half) const;

    engine::Vec3 clickPosition{0.0f};
    engine::Vec3 currentPosition{0.0f};
    engine::Vec3 mapPosition{0.0f};
    engine::Ref<VantorGameController> gameController;
    bool dragging_ = false;
    bool warnedNoBox_ = false;
};
