#pragma once
// The placement of a scene object: local position, rotation and scale relative to its parent,
// and the world placement derived from them. World values are computed on demand and cached.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return owner_; }
    /// The parent's transform, or nullptr for a root object.
    Transform* parent() const;

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    /// Local Euler angles in degrees (see rotationEuler).
    Vec3 localEulerAngles() const { return eulerDegrees(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(rotationEuler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    /// World scale ignoring shear (product of the scales up the chain).
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return eulerDegrees(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(rotationEuler(degrees)); }
    /// Sets world position and rotation in one step.
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const;
    /// The local matrix (translation · rotation · scale).
    Mat4 localMatrix() const;

    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const;  ///< rotation only
    Vec3 inverseTransformDirection(const Vec3& d) const;
    Vec3 right() const { return transformDirection({1, 0, 0}); }
    Vec3 up() const { return transformDirection({0, 1, 0}); }
    Vec3 forward() const { return transformDirection({0, 0, 1}); }

    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
    /// Rotates by `degrees` about world Z.
    void rotateZ(float degrees) { setRotation(rotationZ(degrees) * rotation()); }

    /// Grows by one whenever the world placement of this object changes (own or through a parent).
    std::uint32_t changeCount() const { return changeCount_; }

private:
    friend class SceneObject;
    friend class Scene;
    void markWorldDirty();

    SceneObject& owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_{1.0f};
    mutable bool worldDirty_ = true;
    std::uint32_t changeCount_ = 0;
};

}  // namespace engine
