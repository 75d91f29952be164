#pragma once
// An orthographic camera: it looks along its object's forward direction (+z unrotated) and sees
// orthographicSize world units above and below its position, and as far sideways as the screen's
// aspect ratio gives. Screen positions are window coordinates with the origin at the bottom-left
// corner and y up (Input::pointerPosition()); a screen point's z is the distance along the view
// direction from the camera. There is no near or far clipping.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace engine {

template <class T>
class TypeBuilder;

/// A ray from a point along a unit direction.
struct CameraRay {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
};

class Camera : public Component {
public:
    float orthographicSize = 5.0f;                       ///< half the view height in world units (saved)
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};    ///< fills the screen first (saved)
    bool clearBackground = true;                         ///< fill with backgroundColor before drawing (saved)
    int depth = 0;                                       ///< cameras draw in increasing depth (saved)
    LayerMask cullingMask = LayerMask::all();            ///< layers this camera draws (saved)

    static void describe(TypeBuilder<Camera>& t);

    /// The first on camera tagged "MainCamera", else the first on camera; nullptr when none.
    static Camera* main();
    /// Every on camera in drawing order (depth, then creation).
    static std::vector<Camera*> all();

    /// Screen size in window coordinates (the display's, unless overridden).
    Vec2 screenSize() const;
    /// Uses this screen size instead of the display's (0 x 0: the display's again).
    void setScreenSize(int width, int height) { overrideW_ = width; overrideH_ = height; }
    /// Width over height of the screen (1 when the height is 0).
    float aspect() const;
    /// Half the view width in world units.
    float halfWidth() const { return orthographicSize * aspect(); }

    Vec3 screenToWorld(const Vec3& screen) const;
    Vec3 worldToScreen(const Vec3& world) const;
    /// Viewport coordinates: (0, 0) bottom-left to (1, 1) top-right; z as for screen points.
    Vec3 viewportToWorld(const Vec3& viewport) const;
    Vec3 worldToViewport(const Vec3& world) const;
    /// The ray through a screen point: from the camera plane along the view direction.
    CameraRay screenPointToRay(const Vec3& screen) const;

    /// World to camera space (rotation and position only; scale ignored).
    Mat4 viewMatrix() const;
    /// Camera space to clip space.
    Mat4 projectionMatrix() const;
    Mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }
    /// The world rectangle seen; exact for a camera not rotated about x or y.
    RectF worldViewRect() const;
    /// True when the camera is rotated only about z (or not at all).
    bool facesAlongZ() const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Mat4 cameraToWorld() const;
    int overrideW_ = 0;
    int overrideH_ = 0;
};

}  // namespace engine
