/*
 * Keeps a list of enabled cameras and converts points between screen, viewport and world space.
 * Conversions go in stages: screen points are divided by the screen size into viewport
 * coordinates, scaled by the half extents into camera space, then moved by the object's position
 * and rotation; the way back reverses this. The screen size comes from the display unless
 * overridden, and the aspect ratio follows from it.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Display.h"

namespace engine {

namespace {
// Holds borrowed pointers in the order the cameras were enabled; OnDisabled() must remove each one
// before it dies.
std::vector<Camera*>& registry() {
    static std::vector<Camera*> r;
    return r;
}
}  // namespace

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("orthographicSize", &Camera::orthographicSize);
    t.field("backgroundColor", &Camera::backgroundColor);
    t.field("clearBackground", &Camera::clearBackground);
    t.field("depth", &Camera::depth);
    t.field("cullingMask", &Camera::cullingMask);
}

void Camera::OnEnabled() { registry().push_back(this); }

void Camera::OnDisabled() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

// A tagged camera wins at once, wherever it stands in the list; the first active one is only
// remembered as a fallback.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : registry()) {
        if (!c->activeAndEnabled()) continue;
        if (c->object().compareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::all() {
    std::vector<Camera*> out;
    for (Camera* c : registry())
        if (c->activeAndEnabled()) out.push_back(c);
    // The instance id breaks ties in depth, so the drawing order does not depend on the order of
    // enabling.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->instanceId() < b->instanceId();
    });
    return out;
}

Vec2 Camera::screenSize() const {
    // Both sides must be positive for the override to count; 800 x 0 still gives the display's
    // size.
    if (overrideW_ > 0 && overrideH_ > 0) return {static_cast<float>(overrideW_), static_cast<float>(overrideH_)};
    return {static_cast<float>(Display::width()), static_cast<float>(Display::height())};
}

float Camera::aspect() const {
    const Vec2 s = screenSize();
    return s.y > 0.0f ? s.x / s.y : 1.0f;
}

// Leaves out the object's scale, which would otherwise change the visible area.
Mat4 Camera::cameraToWorld() const {
    const Transform& t = transform();
    return glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
}

Mat4 Camera::viewMatrix() const { return glm::inverse(cameraToWorld()); }

Mat4 Camera::projectionMatrix() const {
    // A zero or negative extent falls back to 1, which keeps the divisions below finite.
    const float hw = halfWidth() > 0.0f ? halfWidth() : 1.0f;
    const float hh = orthographicSize > 0.0f ? orthographicSize : 1.0f;
    Mat4 p(0.0f);
    p[0][0] = 1.0f / hw;
    p[1][1] = 1.0f / hh;
    p[3][3] = 1.0f;  // z stays 0: order comes from sorting, and nothing is clipped by depth
    return p;
}

Vec3 Camera::viewportToWorld(const Vec3& vp) const {
    // Maps 0..1 to -1..1, then to the half extents. With size 5 and aspect 2, viewport (1, 0.5)
    // gives local (10, 0).
    const Vec3 local{(vp.x * 2.0f - 1.0f) * halfWidth(), (vp.y * 2.0f - 1.0f) * orthographicSize, vp.z};
    return Vec3(cameraToWorld() * Vec4(local, 1.0f));
}

Vec3 Camera::worldToViewport(const Vec3& world) const {
    const Vec3 local = Vec3(viewMatrix() * Vec4(world, 1.0f));
    const float hw = halfWidth(), hh = orthographicSize;
    // A zero extent has no inverse, so the point lands in the middle of the viewport.
    return {hw != 0.0f ? (local.x / hw + 1.0f) * 0.5f : 0.5f, hh != 0.0f ? (local.y / hh + 1.0f) * 0.5f : 0.5f, local.z};
}

Vec3 Camera::screenToWorld(const Vec3& screen) const {
    const Vec2 s = screenSize();
    return viewportToWorld({s.x > 0 ? screen.x / s.x : 0.0f, s.y > 0 ? screen.y / s.y : 0.0f, screen.z});
}

Vec3 Camera::worldToScreen(const Vec3& world) const {
    const Vec3 vp = worldToViewport(world);
    const Vec2 s = screenSize();
    return {vp.x * s.x, vp.y * s.y, vp.z};
}

CameraRay Camera::screenPointToRay(const Vec3& screen) const {
    CameraRay r;
    // A z of 0 puts the origin on the camera's own plane.
    r.origin = screenToWorld({screen.x, screen.y, 0.0f});
    r.direction = glm::normalize(Vec3(glm::mat4_cast(transform().rotation()) * Vec4(0, 0, 1, 0)));
    return r;
}

bool Camera::facesAlongZ() const {
    const Vec3 f = transform().rotation() * Vec3(0, 0, 1);
    // Allows a tilt of about 0.8 degrees for rounding. The absolute value also accepts a camera
    // looking along -z.
    return std::abs(f.z) > 0.9999f;
}

RectF Camera::worldViewRect() const {
    Vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 4; ++i) {
        // The two bits of i pick the corner: 0 to 3 give (0,0), (1,0), (0,1), (1,1). A camera
        // turned about z gets the upright box around its tilted view.
        const Vec3 w = viewportToWorld({static_cast<float>(i & 1), static_cast<float>(i >> 1), 0.0f});
        lo = glm::min(lo, Vec2(w));
        hi = glm::max(hi, Vec2(w));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
