/*
 * Keeps a lazily built world matrix per node. A local setter marks the node and its whole subtree
 * dirty, and the next localToWorld call rebuilds the matrix from the parent's, recursing upwards
 * as far as needed. World setters convert their input into the parent's space and then go through
 * the local setters, so the marking happens in one place.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

namespace engine {

Transform* Transform::parent() const {
    SceneObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markWorldDirty();
}

void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    markWorldDirty();
}

void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markWorldDirty();
}

Mat4 Transform::localMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
    m = m * glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

// The cache members are mutable so that const readers can fill them.
const Mat4& Transform::localToWorld() const {
    if (worldDirty_) {
        const Transform* p = parent();
        world_ = p ? p->localToWorld() * localMatrix() : localMatrix();
        worldDirty_ = false;
    }
    return world_;
}

Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Transform::position() const { return Vec3(localToWorld()[3]); }

// Multiplied up the chain rather than taken from the world matrix, whose axes also carry scale.
Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const Vec3& p) {
    const Transform* par = parent();
    setLocalPosition(par ? Vec3(par->worldToLocal() * Vec4(p, 1.0f)) : p);
}

void Transform::setRotation(const Quat& q) {
    const Transform* par = parent();
    setLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setRotation(q);
    setPosition(p);
}

Vec3 Transform::transformPoint(const Vec3& p) const { return Vec3(localToWorld() * Vec4(p, 1.0f)); }

Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
    return Vec3(worldToLocal() * Vec4(p, 1.0f));
}

Vec3 Transform::transformDirection(const Vec3& d) const { return rotation() * d; }

Vec3 Transform::inverseTransformDirection(const Vec3& d) const {
    return glm::inverse(rotation()) * d;
}

// Descends even when this node is already dirty, because changeCount_ must grow for the whole
// subtree on every change, whether or not anyone read the matrix in between.
void Transform::markWorldDirty() {
    worldDirty_ = true;
    ++changeCount_;
    for (SceneObject* child : owner_.children()) child->transform().markWorldDirty();
}

}  // namespace engine
