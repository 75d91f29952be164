/*
 * Gathers maths, image, scene and message helpers that keep no state, apart from one shared slot
 * for temporarily changed hide flags. The maths treats division by zero as zero, and the rotation,
 * segment and barycentric functions rely on that for a defined result when an angle, length or
 * area is zero. Smoothing first derives a step from an exponential factor, then stops that step at
 * the target. Cloning goes through the scene, so a single component is copied by cloning its whole
 * object and finding its counterpart there.
 */
#include "toolkit/core/Quarn_Helper.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Scene.h"
#include "engine/render/Drawable.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"

using engine::Mat4;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {

// Angle in degrees between two unit rotations (0 to 180). Taken from the relative rotation with
// atan2 rather than from acos of the dot product, which loses small angles in single precision.
float AngleDegrees(const Quat& a, const Quat& b) {
    // For a quarter turn the vector part has length 0.7071 and w is 0.7071; atan2 gives 45
    // degrees, doubled to 90. The absolute value of w matters because q and -q are the same
    // rotation, and without it the result could exceed 180.
    const Quat relative = glm::conjugate(a) * b;
    const float sine = glm::length(Vec3(relative.x, relative.y, relative.z));
    return glm::degrees(2.0f * std::atan2(sine, std::fabs(relative.w)));
}

// The triangle's own plane as seen through the inverse of the rotation that looks along `forward`
// with +Y as up: the rotation maps +Z to forward, +Y to the up direction closest to +Y, +X to
// right. Only the first two rows of the inverse are needed to flatten a point.
struct PlaneView {
    Vec3 right{1, 0, 0};
    Vec3 up{0, 1, 0};

    explicit PlaneView(const Vec3& forward) {
        const float length = glm::length(forward);
        // A zero forward has no look rotation: the view stays the identity.
        if (length <= 0.0f) return;
        const Vec3 f = forward / length;
        // For a forward of +Z this gives +X, and the cross product below then gives +Y, so the
        // usual view comes out as the identity. The length of r is the sine of the angle between f
        // and +Y, which is why it vanishes near the vertical.
        Vec3 r = glm::cross(Vec3(0, 1, 0), f);
        const float rLength = glm::length(r);
        if (rLength < 1e-6f) {
            // Looking straight along ±Y, +Y cannot be the up direction; +X stays the right
            // direction and up becomes f × X (−Z when looking along +Y, +Z along −Y).
            r = Vec3(1, 0, 0);
        } else {
            r /= rLength;
        }
        right = r;
        up = glm::cross(f, r);
    }

    // The part of p along forward is dropped, so points on one plane facing the view keep their
    // mutual distances.
    Vec2 Flatten(const Vec3& p) const { return {glm::dot(right, p), glm::dot(up, p)}; }
};

}  // namespace

// Only an exact zero divisor is caught; a very small one can still give a huge or infinite
// quotient.
float Quarn_Helper::Divide(float a, float b) { return b == 0.0f ? 0.0f : a / b; }

Vec2 Quarn_Helper::Divide(float xA, float yA, float xB, float yB) { return {Divide(xA, xB), Divide(yA, yB)}; }

bool Quarn_Helper::Zero(float v) { return v == 0.0f; }

float Quarn_Helper::Reciprocal(float v) { return v == 0.0f ? 0.0f : 1.0f / v; }

Vec2 Quarn_Helper::Reciprocal(const Vec2& v) { return {Reciprocal(v.x), Reciprocal(v.y)}; }

Vec2 Quarn_Helper::Reciprocal(float x, float y) { return {Reciprocal(x), Reciprocal(y)}; }

Vec3 Quarn_Helper::Reciprocal(const Vec3& v) { return {Reciprocal(v.x), Reciprocal(v.y), Reciprocal(v.z)}; }

Vec3 Quarn_Helper::Reciprocal(float x, float y, float z) { return {Reciprocal(x), Reciprocal(y), Reciprocal(z)}; }

// The arguments are x, then y, so the angle in radians is measured from +Y towards +X: (0, 1)
// gives 0 and (1, 0) gives half of pi.
float Quarn_Helper::Atan2(const Vec2& xy) { return std::atan2(xy.x, xy.y); }

Vec2 Quarn_Helper::VectorXY(const Vec3& v) { return {v.x, v.y}; }

Mat4 Quarn_Helper::RotationMatrix(const Quat& q) { return glm::mat4_cast(q); }

Mat4 Quarn_Helper::TranslationMatrix(float x, float y, float z) {
    Mat4 m(1.0f);
    // The first index of a glm matrix is the column, so the translation fills the fourth column,
    // as needed for matrix times column vector.
    m[3][0] = x;
    m[3][1] = y;
    m[3][2] = z;
    return m;
}

Mat4 Quarn_Helper::TranslationMatrix(const Vec3& v) { return TranslationMatrix(v.x, v.y, v.z); }

Mat4 Quarn_Helper::ScalingMatrix(float x, float y, float z) {
    Mat4 m(1.0f);
    m[0][0] = x;
    m[1][1] = y;
    m[2][2] = z;
    return m;
}

Mat4 Quarn_Helper::ScalingMatrix(const Vec3& v) { return ScalingMatrix(v.x, v.y, v.z); }

Mat4 Quarn_Helper::ScalingMatrix(float s) { return ScalingMatrix(s, s, s); }

float Quarn_Helper::DampenFactor(float dampening, float elapsed) {
    // The remaining distance shrinks by e^-(dampening × elapsed), so two half steps leave as much
    // as one full step and the result does not depend on the frame rate. Dampening 10 over 0.1
    // seconds gives about 0.632.
    return 1.0f - std::pow(2.7182817f, -(dampening * elapsed));
}

float Quarn_Helper::MoveTowards(float current, float target, float maxDelta) {
    // min and max stop the step at the target. maxDelta must not be negative, or the value would
    // move away from the target without limit.
    if (current < target) return std::min(target, current + maxDelta);
    return std::max(target, current - maxDelta);
}

float Quarn_Helper::Dampen(float current, float target, float dampening, float elapsed, float minStep) {
    // The exponential part alone only approaches the target; minStep, in units per second, adds
    // the constant part that lets it arrive. From 0 to 10 with factor 0.632, elapsed 0.1 and
    // minStep 1, the step is about 6.42.
    const float maxDelta = std::fabs(target - current) * DampenFactor(dampening, elapsed) + elapsed * minStep;
    return MoveTowards(current, target, maxDelta);
}

Quat Quarn_Helper::MoveTowards(const Quat& current, const Quat& target, float maxDelta) {
    // maxDelta is in degrees: 30 out of a remaining 90 gives t = 1/3. When the rotations already
    // agree the angle is 0, Divide returns 0 and current comes back unchanged.
    const float t = std::clamp(Divide(maxDelta, AngleDegrees(current, target)), 0.0f, 1.0f);
    // The ends are returned as given so that reaching the target is exact.
    if (t <= 0.0f) return current;
    if (t >= 1.0f) return target;
    return glm::slerp(current, target, t);
}

Quat Quarn_Helper::Dampen(const Quat& current, const Quat& target, float dampening, float elapsed,
                          float minStep) {
    // Both terms are in degrees, so minStep is a turning speed in degrees per second here.
    const float maxDelta = DampenFactor(dampening, elapsed) * AngleDegrees(current, target) + elapsed * minStep;
    return MoveTowards(current, target, maxDelta);
}

Vec3 Quarn_Helper::Dampen3(const Vec3& current, const Vec3& target, float dampening, float elapsed,
                           float minStep) {
    const Vec3 delta = target - current;
    const float distance = glm::length(delta);
    const float maxDelta = DampenFactor(dampening, elapsed) * distance + elapsed * minStep;
    // The first test also covers a zero distance with a negative maxDelta, so the division below
    // never sees zero.
    if (distance == 0.0f || distance <= maxDelta) return target;
    return current + delta / distance * maxDelta;
}

Vec3 Quarn_Helper::ClosestPointToLineSegment(const Vec3& a, const Vec3& b, const Vec3& p) {
    const Vec3 ab = b - a;
    const float length = glm::length(ab);
    // When a and b coincide the reciprocal is 0 and d becomes the zero vector, so the result is a
    // instead of NaN.
    const Vec3 d = ab * Reciprocal(length);
    // The dot product is the distance of p's projection along the segment; clamping it to
    // 0..length keeps the point between the two ends.
    return a + d * std::clamp(glm::dot(p - a, d), 0.0f, length);
}

Vec3 Quarn_Helper::ClosestPointToTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& p) {
    // The view direction comes from the order of the corners, so swapping two of them turns the
    // view round as well, and the flattened winding stays clockwise for either input order.
    const PlaneView view(-glm::cross(a - b, a - c));
    const Vec2 fa = view.Flatten(a);
    const Vec2 fb = view.Flatten(b);
    const Vec2 fc = view.Flatten(c);
    const Vec2 fp = view.Flatten(p);
    // Seen along the normal, the triangle winds clockwise: left of an edge is outside it.
    if (PointLeftOfLine(fa, fb, fp)) return ClosestPointToLineSegment(a, b, p);
    if (PointLeftOfLine(fb, fc, fp)) return ClosestPointToLineSegment(b, c, p);
    if (PointLeftOfLine(fc, fa, fp)) return ClosestPointToLineSegment(c, a, p);
    // p is past none of the edges here. The weights found in the flat view are applied to the
    // original 3D corners, which yields p's projection onto the triangle's plane.
    const Vec3 uvw = GetBarycentric(fa, fb, fc, fp);
    return a * uvw.x + b * uvw.y + c * uvw.z;
}

// Solves p = a + v × ab + w × ac by dot products and returns the weights of a, b and c, which sum
// to 1. For a (0, 0), b (4, 0), c (0, 4) and p (1, 1), r is 1/256, v and w are 64/256 = 0.25, and
// a gets 0.5. A triangle without area has r = 0 and gives (1, 0, 0), that is, corner a.
Vec3 Quarn_Helper::GetBarycentric(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& p) {
    const Vec2 ab = b - a;
    const Vec2 ac = c - a;
    const Vec2 ap = p - a;
    const float abab = glm::dot(ab, ab);
    const float abac = glm::dot(ab, ac);
    const float acac = glm::dot(ac, ac);
    const float apab = glm::dot(ap, ab);
    const float apac = glm::dot(ap, ac);
    const float r = Reciprocal(abab * acac - abac * abac);
    const float v = (acac * apab - abac * apac) * r;
    const float w = (abab * apac - abac * apab) * r;
    return {1.0f - v - w, v, w};
}

// The sign of the 2D cross product tells the side: for a (0, 0), b (1, 0) and p (0, 1) it is +1,
// so p is left. A point exactly on the line counts as left here and as right in PointRightOfLine,
// so the two are not opposites.
bool Quarn_Helper::PointLeftOfLine(const Vec2& a, const Vec2& b, const Vec2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) >= 0.0f;
}

bool Quarn_Helper::PointRightOfLine(const Vec2& a, const Vec2& b, const Vec2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) <= 0.0f;
}

// ---- Images -------------------------------------------------------------------------------

std::vector<std::uint8_t> Quarn_Helper::ExtractAlphaData(engine::Texture* texture) {
    if (!texture) return {};
    const int width = texture->width();
    const int height = texture->height();
    // Rows follow one another from y = 0, one byte per pixel. Alpha is cut off rather than
    // rounded, so 0.5 becomes 127 and only a full 1.0 reaches 255.
    std::vector<std::uint8_t> data(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            data[x + static_cast<std::size_t>(y) * width] =
                static_cast<std::uint8_t>(std::trunc(texture->getPixel(x, y).a * 255.0f));
    return data;
}

bool Quarn_Helper::ExtractAlphaData(engine::Sprite* sprite, std::vector<std::uint8_t>& data, int& width,
                                    int& height) {
    engine::Texture* texture = sprite ? sprite->texture() : nullptr;
    // On failure data, width and height keep their old contents, so callers must look at the
    // result before using them.
    if (!texture) return false;
    const engine::RectF& rect = sprite->textureRect();
    // Rounding the corner up and the size down drops partly covered edge pixels: x 2.3 with width
    // 10.7 starts at column 3 and takes 10 columns, 3 to 12.
    const int x0 = static_cast<int>(std::ceil(rect.x));
    const int y0 = static_cast<int>(std::ceil(rect.y));
    const int w = std::max(0, static_cast<int>(std::floor(rect.width)));
    const int h = std::max(0, static_cast<int>(std::floor(rect.height)));
    const std::size_t total = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    // A buffer that already has the right size is reused without clearing, which works because the
    // loop below writes every byte of every row.
    if (data.size() != total) data.assign(total, 0);

    // One bulk read of the texture's bytes; pixels of a rectangle reaching past the texture read 0.
    const int texWidth = texture->width();
    const int texHeight = texture->height();
    const bool readable = texture->readable();
    if (!readable) (void)texture->getPixel(0, 0);  // reports the unreadable texture once
    const std::uint8_t* bytes = texture->bytes().data();
    const int stride = texture->bytesPerPixel();
    // Alpha is the fourth byte of an RGBA8 pixel; for other formats the first byte of each pixel
    // is taken.
    const int offset = texture->format() == engine::TextureFormat::RGBA8 ? 3 : 0;
    // Row by row: the columns inside the texture are copied (a straight copy for alpha-only
    // textures), the rest cleared.
    const int inFrom = std::clamp(-x0, 0, w);
    // With x0 = -2, w = 8 and a texture 5 wide, inFrom is 2 and inTo is 7, so output columns 2 to
    // 6 receive texture columns 0 to 4. The lower limit inFrom makes the range empty, not
    // negative, when the rectangle lies wholly to the right.
    const int inTo = std::clamp(texWidth - x0, inFrom, w);
    for (int i = 0; i < h; ++i) {
        const int ty = y0 + i;
        std::uint8_t* out = data.data() + static_cast<std::size_t>(i) * w;
        // This exit must come before the source pointer is formed, since for these rows the
        // address would lie outside the texture's bytes.
        if (!readable || ty < 0 || ty >= texHeight || inFrom == inTo) {
            std::fill_n(out, w, std::uint8_t{0});
            continue;
        }
        std::fill_n(out, inFrom, std::uint8_t{0});
        std::fill(out + inTo, out + w, std::uint8_t{0});
        // x0 + inFrom cannot be negative here: it could be so only for a rectangle wholly left of
        // the texture, whose range is empty and was handled above.
        const std::uint8_t* in =
            bytes + (static_cast<std::size_t>(ty) * texWidth + static_cast<std::size_t>(x0 + inFrom)) * stride + offset;
        if (stride == 1) {
            std::memcpy(out + inFrom, in, static_cast<std::size_t>(inTo - inFrom));
        } else {
            for (int j = inFrom; j < inTo; ++j, in += stride) out[j] = *in;
        }
    }
    width = w;
    height = h;
    return true;
}

// ---- Scene objects ------------------------------------------------------------------------

void Quarn_Helper::SetPosition(engine::SceneObject* node, const Vec3& v) {
    if (node) node->transform().setPosition(v);
}

void Quarn_Helper::SetLocalPosition(engine::SceneObject* node, float x, float y, float z) {
    SetLocalPosition(node, Vec3(x, y, z));
}

void Quarn_Helper::SetLocalPosition(engine::SceneObject* node, const Vec3& v) {
    if (node) node->transform().setLocalPosition(v);
}

void Quarn_Helper::SetLocalScale(engine::SceneObject* node, float s) { SetLocalScale(node, Vec3(s, s, s)); }

void Quarn_Helper::SetLocalScale(engine::SceneObject* node, const Vec3& v) {
    if (node && node->transform().localScale() != v) node->transform().setLocalScale(v);
}

void Quarn_Helper::SetParent(engine::SceneObject* node, engine::SceneObject* newParent, bool keepLocal) {
    if (!node || node->parent() == newParent) return;
    if (!keepLocal) {
        node->setParent(newParent, true);
        return;
    }
    engine::Transform& t = node->transform();
    // The local values are read before the parent changes and written back afterwards, so the
    // numbers stay the same while the world pose follows the new parent.
    const Vec3 position = t.localPosition();
    const Quat rotation = t.localRotation();
    const Vec3 scale = t.localScale();
    node->setParent(newParent, true);
    t.setLocalPosition(position);
    t.setLocalRotation(rotation);
    t.setLocalScale(scale);
}

engine::SceneObject* Quarn_Helper::CreateSceneObject(const std::string& name, engine::SceneObject* parent,
                                                     bool recordUndo) {
    // The quaternion constructor takes w first, so (1, 0, 0, 0) is the identity rotation.
    return CreateSceneObject(name, parent, Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f), Vec3(1.0f), recordUndo);
}

// The last parameter is unnamed because recordUndo has no effect; the placement is given in the
// parent's local space.
engine::SceneObject* Quarn_Helper::CreateSceneObject(const std::string& name, engine::SceneObject* parent,
                                                     const Vec3& localPosition, const Quat& localRotation,
                                                     const Vec3& localScale, bool) {
    engine::Scene& scene = parent ? parent->scene() : engine::Scene::active();
    engine::SceneObject* object = scene.createObject(name, parent);
    if (!object) return nullptr;
    engine::Transform& t = object->transform();
    t.setLocalPosition(localPosition);
    t.setLocalRotation(localRotation);
    t.setLocalScale(localScale);
    return object;
}

engine::SceneObject* Quarn_Helper::CloneSceneObject(const engine::SceneObject* source, engine::SceneObject* parent,
                                                    bool keepName) {
    if (!source) return nullptr;
    // Copies land in the running scene: a template's own hierarchy lives in a scene that never runs.
    engine::Scene& scene = parent ? parent->scene() : engine::Scene::active();
    engine::SceneObject* clone = scene.clone(*source, parent);
    if (!clone) {
        engine::Log::error("Quarn_Helper.CloneSceneObject: null reference, '" + source->name() + "' was not cloned");
        return nullptr;
    }
    // Without keepName the clone keeps whatever name the scene gave it.
    if (keepName) clone->setName(source->name());
    return clone;
}

engine::SceneObject* Quarn_Helper::CloneSceneObject(const engine::SceneObject* source, engine::SceneObject* parent,
                                                    const Vec3& position, const Quat& rotation, bool keepName) {
    if (!source) return nullptr;
    engine::Scene& scene = parent ? parent->scene() : engine::Scene::active();
    engine::SceneObject* clone = scene.clone(*source, position, rotation, parent);
    if (!clone) {
        engine::Log::error("Quarn_Helper.CloneSceneObject: null reference, '" + source->name() + "' was not cloned");
        return nullptr;
    }
    if (keepName) clone->setName(source->name());
    return clone;
}

engine::Component* Quarn_Helper::CloneComponent(const engine::Component* source, bool keepName) {
    // The copy of the n-th component of this exact type on the source's object.
    int nth = 0;
    // The source must not be null. Its run-time type is compared exactly, so components of derived
    // or base types do not count towards nth.
    const std::type_info& type = typeid(*source);
    for (const auto& c : source->object().components()) {
        if (c.get() == source) break;
        const engine::Component& other = *c;
        if (typeid(other) == type) ++nth;
    }
    engine::SceneObject* clone = CloneSceneObject(&source->object(), nullptr, keepName);
    if (!clone) return nullptr;
    for (const auto& c : clone->components()) {
        const engine::Component& copy = *c;
        // The decrement runs only for components of the right type. For the second of its type nth
        // starts at 1: the first match lowers it to 0 and the second is returned. This depends on
        // the clone keeping the order of the components.
        if (typeid(copy) == type && nth-- == 0) return c.get();
    }
    return nullptr;
}

engine::Material* Quarn_Helper::CloneMaterial(const engine::Material* source, bool keepName) {
    engine::Material* copy = engine::Material::createCopy(*source);
    if (copy) copy->setName(keepName ? source->name() : source->name() + "(Clone)");
    return copy;
}

engine::Texture* Quarn_Helper::CloneTexture(const engine::Texture* source, bool keepName) {
    engine::Texture* copy = engine::Texture::create(source->width(), source->height(), source->format());
    if (!copy) return nullptr;
    const auto from = source->bytes();
    auto to = copy->bytes();
    // The bytes are copied only when both buffers have the same size, so a source without bytes
    // leaves the new texture's pixels as created.
    if (!from.empty() && from.size() == to.size()) std::memcpy(to.data(), from.data(), from.size());
    copy->setFilter(source->filter());
    copy->setReadable(source->readable());
    // The pixels were written straight into the buffer, so the texture has to be told that they
    // changed.
    copy->markAllChanged();
    copy->setName(keepName ? source->name() : source->name() + "(Clone)");
    return copy;
}

void Quarn_Helper::DestroyManaged(const std::function<void()>& action) {
    // The action runs at once, on the caller's thread; calling an empty std::function would throw,
    // hence the test.
    if (action) action();
}

// ---- Components and messages --------------------------------------------------------------

bool Quarn_Helper::Enabled(const engine::Component* behaviour) {
    // The component's own switch is not enough: an inactive ancestor also makes it count as
    // disabled.
    return behaviour && behaviour->enabled() && behaviour->object().activeInHierarchy();
}

void Quarn_Helper::SendToObject(const engine::Component* component, std::string_view messageName,
                                const engine::MessageArg& argument, engine::SendOptions options) {
    if (component) component->object().sendMessage(messageName, argument, options);
}

void Quarn_Helper::SendToHierarchy(engine::SceneObject* node, std::string_view messageName,
                                   const engine::MessageArg& argument, engine::SendOptions options) {
    engine::sendToHierarchy(node, messageName, argument, options);
}

// ---- Hide flags and shared assets ---------------------------------------------------------

void Quarn_Helper::BeginStealthSet(engine::EngineObject* o) {
    if (!o) return;
    // There is a single slot, so a second Begin before the matching End overwrites the saved
    // object and flags, and the first object would keep DontSave. Pairs must not be nested.
    stealthSetObject = engine::Ref<engine::EngineObject>(o);
    stealthSetFlags = o->hideFlags();
    o->setHideFlags(engine::HideFlags::DontSave);
}

void Quarn_Helper::EndStealthSet() {
    // An object destroyed in the meantime is skipped. The slot is not emptied, so a repeated End
    // would write the same old flags again.
    if (engine::EngineObject* o = stealthSetObject.get()) o->setHideFlags(stealthSetFlags);
}

void Quarn_Helper::StealthSet(engine::MeshRenderer* holder, engine::Mesh* mesh) {
    // The holder is written only when the mesh differs; a null mesh is accepted and clears the
    // reference.
    if (holder && holder->mesh.get() != mesh) holder->mesh = engine::Ref<engine::Mesh>(mesh);
}

void Quarn_Helper::StealthSet(engine::Drawable* renderer, engine::Material* material) {
    if (renderer && renderer->sharedMaterial() != material) renderer->setSharedMaterial(material);
}
