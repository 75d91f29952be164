#pragma once
// Static helpers shared by the whole toolkit. Matrices act on column vectors (M·p), a product A·B
// applies B first, and a translation sits in m03, m13, m23 (glm's m[3][0..2]). Divisions that may
// meet a zero divisor go through Divide and Reciprocal, which give 0 instead of infinity or NaN.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineObject.h"
#include "engine/core/Math.h"
#include "engine/core/Message.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {
class Drawable;
class Mesh;
class MeshRenderer;
class Sprite;
}  // namespace engine

class Quarn_Helper {
public:
    Quarn_Helper() = delete;

    /// Largest vertex count the toolkit puts into one mesh. Default 65000.
    static inline std::int32_t MeshVertexLimit = 65000;
    /// Menu path prefix under which the toolkit's components are listed in the editor.
    static constexpr const char* ComponentMenuPrefix = "Quarnworks/Quarn ";

    // ---- Arithmetic and geometry -----------------------------------------------------------

    /// a / b, or 0 when b is exactly 0.
    static float Divide(float a, float b);
    /// (Divide(xA, xB), Divide(yA, yB)).
    static engine::Vec2 Divide(float xA, float yA, float xB, float yB);
    /// True when v is exactly 0.
    static bool Zero(float v);

    /// 1 / v, or 0 when v is exactly 0.
    static float Reciprocal(float v);
    /// Component-wise Reciprocal.
    static engine::Vec2 Reciprocal(const engine::Vec2& v);
    /// (Reciprocal(x), Reciprocal(y)).
    static engine::Vec2 Reciprocal(float x, float y);
    /// Component-wise Reciprocal.
    static engine::Vec3 Reciprocal(const engine::Vec3& v);
    /// (Reciprocal(x), Reciprocal(y), Reciprocal(z)).
    static engine::Vec3 Reciprocal(float x, float y, float z);

    /// atan2(xy.x, xy.y) in radians: the angle from +Y towards +X.
    static float Atan2(const engine::Vec2& xy);
    /// (v.x, v.y).
    static engine::Vec2 VectorXY(const engine::Vec3& v);

    /// Rotation q as a 4x4 matrix, no translation, unit scale.
    static engine::Mat4 RotationMatrix(const engine::Quat& q);
    /// Identity with m03 = x, m13 = y, m23 = z.
    static engine::Mat4 TranslationMatrix(float x, float y, float z);
    /// Identity with the translation v.
    static engine::Mat4 TranslationMatrix(const engine::Vec3& v);
    /// Identity with m00 = x, m11 = y, m22 = z.
    static engine::Mat4 ScalingMatrix(float x, float y, float z);
    /// Identity with the diagonal scale v.
    static engine::Mat4 ScalingMatrix(const engine::Vec3& v);
    /// Identity with the uniform scale s.
    static engine::Mat4 ScalingMatrix(float s);

    /// 1 − 2.7182817^−(dampening × elapsed) in single precision: the fraction of the remaining
    /// distance covered in `elapsed` seconds. 0 for no dampening, towards 1 for strong dampening.
    static float DampenFactor(float dampening, float elapsed);
    /// current moved towards target by maxDelta, never past target.
    static float MoveTowards(float current, float target, float maxDelta);
    /// current moved towards target by |target − current| × DampenFactor + elapsed × minStep.
    static float Dampen(float current, float target, float dampening, float elapsed, float minStep);
    /// Spherical interpolation from current to target by at most maxDelta degrees, never past target.
    static engine::Quat MoveTowards(const engine::Quat& current, const engine::Quat& target, float maxDelta);
    /// Rotation MoveTowards by DampenFactor × angle(current, target) + elapsed × minStep degrees.
    static engine::Quat Dampen(const engine::Quat& current, const engine::Quat& target, float dampening,
                               float elapsed, float minStep);
    /// current moved along the line to target by DampenFactor × distance + elapsed × minStep,
    /// never past target.
    static engine::Vec3 Dampen3(const engine::Vec3& current, const engine::Vec3& target, float dampening,
                                float elapsed, float minStep);

    /// Point of segment a–b closest to p (a when a = b).
    static engine::Vec3 ClosestPointToLineSegment(const engine::Vec3& a, const engine::Vec3& b,
                                                  const engine::Vec3& p);
    /// Point of triangle a, b, c closest to p: an edge point when p lies beyond an edge seen in the
    /// triangle's plane, else p projected onto the plane. Exact for triangles without obtuse angles.
    static engine::Vec3 ClosestPointToTriangle(const engine::Vec3& a, const engine::Vec3& b,
                                               const engine::Vec3& c, const engine::Vec3& p);
    /// Barycentric weights (u, v, w) of p for triangle a, b, c; (1, 0, 0) for a degenerate triangle.
    static engine::Vec3 GetBarycentric(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& c,
                                       const engine::Vec2& p);
    /// True when p is left of the line a→b, or on it.
    static bool PointLeftOfLine(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& p);
    /// True when p is right of the line a→b, or on it.
    static bool PointRightOfLine(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& p);

    // ---- Generic containers ----------------------------------------------------------------

    /// Grows list (absent → nothing) to size with newT(current count), or with empty values when
    /// newT is absent; shrinks it from the back, calling removeT on each removed element first.
    template <class T>
    static void ResizeArrayTo(std::vector<T>* list, int size,
                              const std::type_identity_t<std::function<T(int)>>& newT = {},
                              const std::type_identity_t<std::function<void(T&)>>& removeT = {}) {
        if (list == nullptr) return;
        while (static_cast<int>(list->size()) < size) {
            const int count = static_cast<int>(list->size());
            list->push_back(newT ? newT(count) : T{});
        }
        while (static_cast<int>(list->size()) > size) {
            if (removeT) removeT(list->back());
            list->pop_back();
        }
    }

    /// Exchanges a and b.
    template <class T>
    static void Swap(T& a, T& b) {
        using std::swap;
        swap(a, b);
    }

    // ---- Images ----------------------------------------------------------------------------
    // The textures read must be readable (their pixels on the CPU); unreadable ones read as clear.

    /// Alpha of every pixel, entry x + y × width = trunc(alpha × 255) of the per-pixel colour read;
    /// empty for an absent texture.
    static std::vector<std::uint8_t> ExtractAlphaData(engine::Texture* texture);
    /// Alpha bytes of the sprite's packed rectangle (corner rounded up, size rounded down) into data,
    /// which is reused when its length already fits; pixels outside the texture read 0. False,
    /// changing nothing, when the sprite or its texture is absent.
    static bool ExtractAlphaData(engine::Sprite* sprite, std::vector<std::uint8_t>& data, int& width, int& height);

    // ---- Scene objects (an absent first argument does nothing) ------------------------------

    /// Sets the world position.
    static void SetPosition(engine::SceneObject* node, const engine::Vec3& v);
    /// Sets the local position.
    static void SetLocalPosition(engine::SceneObject* node, float x, float y, float z);
    static void SetLocalPosition(engine::SceneObject* node, const engine::Vec3& v);
    /// Sets the local scale to (s, s, s), only when it differs.
    static void SetLocalScale(engine::SceneObject* node, float s);
    /// Sets the local scale, only when it differs.
    static void SetLocalScale(engine::SceneObject* node, const engine::Vec3& v);
    /// Re-parents when the parent differs: keeping the world placement, or with keepLocal the
    /// local position, rotation and scale.
    static void SetParent(engine::SceneObject* node, engine::SceneObject* newParent, bool keepLocal);
    /// A new object under parent (or at the root of the running scene) with identity local placement.
    /// recordUndo has no effect at run time.
    static engine::SceneObject* CreateSceneObject(const std::string& name, engine::SceneObject* parent,
                                                  bool recordUndo = false);
    /// The same with the given local placement.
    static engine::SceneObject* CreateSceneObject(const std::string& name, engine::SceneObject* parent,
                                                  const engine::Vec3& localPosition, const engine::Quat& localRotation,
                                                  const engine::Vec3& localScale, bool recordUndo = false);
    /// A copy of source with its components and saved fields (nullptr for an absent source), put
    /// under parent keeping its local placement when a parent is given; named like the source when keepName.
    static engine::SceneObject* CloneSceneObject(const engine::SceneObject* source, engine::SceneObject* parent = nullptr,
                                                 bool keepName = false);
    /// The same, the copy placed at a world position and rotation.
    static engine::SceneObject* CloneSceneObject(const engine::SceneObject* source, engine::SceneObject* parent,
                                                 const engine::Vec3& position, const engine::Quat& rotation,
                                                 bool keepName = false);
    /// A copy of a scene object, of a component (its whole object is copied; the copy's matching
    /// component is returned), of a material or of a texture; nullptr for an absent source.
    template <class T>
    static T* Clone(T* o, bool keepName = false);
    /// Requests destruction of any engine object (end of frame); always returns nullptr so that
    /// callers write x = Destroy(x).
    template <class T>
    static T* Destroy(T* o) {
        engine::destroy(o);
        return nullptr;
    }
    /// Invokes action when present.
    static void DestroyManaged(const std::function<void()>& action);

    // ---- Components -------------------------------------------------------------------------

    /// Present, enabled, and its object active in the hierarchy.
    static bool Enabled(const engine::Component* behaviour);
    /// First T on node (or, with skipFirst, its parent) or on the objects above it; nullptr when none.
    template <class T>
    static T* GetComponentUpwards(engine::SceneObject* node, bool skipFirst = false) {
        if (!node) return nullptr;
        for (engine::SceneObject* o = skipFirst ? node->parent() : node; o; o = o->parent())
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    /// The object's T, added when it has none; nullptr for an absent object.
    template <class T>
    static T* GetOrAddComponent(engine::SceneObject* object) {
        if (!object) return nullptr;
        if (T* t = object->getComponent<T>()) return t;
        return object->addComponent<T>();
    }

    // ---- Messages ---------------------------------------------------------------------------

    /// A message by method name to the components of component's object (absent → nothing).
    static void SendToObject(const engine::Component* component, std::string_view messageName,
                             const engine::MessageArg& argument = {},
                             engine::SendOptions options = engine::SendOptions::DontRequireReceiver);
    /// SendToObject to node's own object, then to each child from the last down to the first, recursively.
    static void SendToHierarchy(engine::SceneObject* node, std::string_view messageName,
                                const engine::MessageArg& argument = {},
                                engine::SendOptions options = engine::SendOptions::DontRequireReceiver);

    // ---- Hide flags and shared assets -------------------------------------------------------

    /// Object whose hide flags BeginStealthSet changed.
    static inline engine::Ref<engine::EngineObject> stealthSetObject;
    /// That object's hide flags before the change.
    static inline std::uint32_t stealthSetFlags = 0;
    /// Remembers o and its hide flags, then marks it not to be saved (hide flags 52).
    static void BeginStealthSet(engine::EngineObject* o);
    /// Restores the remembered object's hide flags (the memory stays).
    static void EndStealthSet();
    /// Assigns the shared mesh only when the holder is present and the mesh differs.
    static void StealthSet(engine::MeshRenderer* holder, engine::Mesh* mesh);
    /// Assigns the shared material only when the renderer is present and the material differs.
    static void StealthSet(engine::Drawable* renderer, engine::Material* material);

private:
    static engine::Component* CloneComponent(const engine::Component* source, bool keepName);
    static engine::Material* CloneMaterial(const engine::Material* source, bool keepName);
    static engine::Texture* CloneTexture(const engine::Texture* source, bool keepName);
};

template <class T>
T* Quarn_Helper::Clone(T* o, bool keepName) {
    if (!o) return nullptr;
    if constexpr (std::is_base_of_v<engine::SceneObject, T>) {
        return CloneSceneObject(o, nullptr, keepName);
    } else if constexpr (std::is_base_of_v<engine::Component, T>) {
        return dynamic_cast<T*>(CloneComponent(o, keepName));
    } else if constexpr (std::is_base_of_v<engine::Material, T>) {
        return CloneMaterial(o, keepName);
    } else if constexpr (std::is_base_of_v<engine::Texture, T>) {
        return CloneTexture(o, keepName);
    } else {
        static_assert(std::is_base_of_v<engine::SceneObject, T>, "Clone copies scene objects, components, materials and textures");
        return nullptr;
    }
}
