#pragma once
// The match view: stays inside the playing field (the "Map_Front" box), follows a bomb or bullet
// in flight, centres on request, pans by dragging while isMove is set, and zooms (wheel, pinch,
// keypad +/-, bound buttons) between zoomMin and the largest size that fits the field.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"

namespace engine {
class Camera;
}
class VantorGameController;

class CameraController : public engine::Component {
public:
    bool isMove = true;  ///< the player may pan the view (saved)
    float speed = 2.0f;  ///< world distance moved per world distance dragged (saved)
    float zoomMin = 3.0f;     ///< least orthographic size zooming in reaches, world units (saved)
    float zoomFactor = 1.15f; ///< size ratio of one zoom step; values of 1 or less disable zoom (saved)
    /// Share (0..0.5) of the view's height that may rise above the field's top, so that the top
    /// interface band covers sky rather than characters standing on the highest ground (saved).
    float topBand = 0.0f;

    static void describe(engine::TypeBuilder<CameraController>& t);

    /// Centres the view on _target, kept inside the field; keeps the camera's z.
    void MoveCameraToBullet(engine::Vec3 _target);
    /// One panning step from the drag anchors.
    void LeftMouseDrag();

    /// Zooms by signed steps (positive: in), within ZoomLimits(); the view and the background
    /// are then kept inside the field and over the view.
    void ZoomBy(float steps);
    /// One step in / out (bindable for on-screen zoom buttons).
    void ZoomIn() { ZoomBy(1.0f); }
    void ZoomOut() { ZoomBy(-1.0f); }
    /// (least, largest) orthographic size: the largest fits the field's height and width; the
    /// least is zoomMin, or the largest when that is smaller. (0, 0) without a camera or field.
    engine::Vec2 ZoomLimits() const;
    /// Full width and height of the view in world units ((0, 0) without a camera).
    engine::Vec2 ViewSize() const;
    /// True while a drag that began this turn with isMove set is following the pointer.
    bool dragging() const { return dragging_; }

protected:
    void OnStart() override;
    void OnTick() override;

private:
    /// Clamps a view centre into the field (rules applied in order).
    engine::Vec2 Clamp(engine::Vec2 centre) const;
    /// The camera the view is: the main camera, else one on this object.
    engine::Camera* ViewCamera() const;
    /// The "Map_Front" object: the one found by the frame tick, else looked up now (nullptr: none).
    engine::SceneObject* Field() const;
    /// Field half size (Hx, Hy); false without a "Map_Front" box.
    bool FieldHalfSize(engine::Vec2& half) const;
    void HandleZoomInput();

    engine::Ref<engine::SceneObject> map;
    engine::Vec3 clickPosition{0.0f};
    engine::Vec3 currentPosition{0.0f};
    engine::Vec3 cameraPosition{0.0f};
    engine::Ref<VantorGameController> gameController;
    bool dragging_ = false;
    bool warnedNoBox_ = false;
};
