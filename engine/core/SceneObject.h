#pragma once
// A scene object: a named node with a tag, a layer, an active flag, a transform, ordered children
// and components. Objects are created, cloned and destroyed through their Scene.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineObject.h"
#include "engine/core/Message.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class TypeInfo;

class SceneObject final : public EngineObject {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    Scene& scene() const { return *scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    /// Layer 0..31 (values outside are wrapped modulo 32).
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = ((layer % 32) + 32) % 32; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    /// Activates or deactivates; components below run OnEnabled / OnDisabled accordingly.
    void setActive(bool active);

    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    SceneObject* child(int index) const;
    /// Index among the parent's children (or among the scene roots).
    int siblingIndex() const;
    /// Re-parents. keepWorldPlacement: world position, rotation and scale stay; else local values
    /// stay. A parent inside this object's own subtree, or in another scene, is refused (logged).
    void setParent(SceneObject* newParent, bool keepWorldPlacement = true);
    /// Grows by one whenever any object is re-parented (lets caches of hierarchy lookups know).
    static std::uint64_t reparentCount() { return reparents_; }
    /// Descendant by path of child names, e.g. "Canvas/Button"; nullptr when missing.
    SceneObject* findChild(std::string_view path) const;
    bool isChildOf(const SceneObject* ancestor) const;
    SceneObject* root();

    /// Stays when another scene is loaded (applies to the whole root hierarchy of this object).
    void setSurvivesSceneLoad(bool survives) { survivesSceneLoad_ = survives; }
    bool survivesSceneLoad() const { return survivesSceneLoad_; }

    // Components.
    template <class T> T* addComponent();
    /// Adds a component of a registered type; nullptr when the type is abstract or unknown.
    Component* addComponent(const TypeInfo& type);
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    /// First T on this object or its descendants (depth first, children in order).
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    /// First T on this object or its ancestors (nearest first).
    template <class T> T* getComponentUpwards() const;
    /// First component whose registered type is, or derives from, the named type.
    Component* getComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls the named receiver on each component of this object (disabled components included).
    /// Nothing reaches an object that is inactive in the hierarchy.
    void sendMessage(std::string_view method, const MessageArg& arg = {},
                     SendOptions options = SendOptions::DontRequireReceiver) const;

    /// Position in creation order among all objects of the process (for stable look-ups).
    std::uint64_t creationOrder() const { return instanceId(); }

private:
    friend class Scene;
    friend class Component;
    friend struct SceneFileLoader;
    static inline std::uint64_t reparents_ = 0;
    void attach(std::unique_ptr<Component> c, const TypeInfo* type, bool activate);
    void refreshSubtree();
    Component* findComponentByType(const std::type_info& t) const;

    Scene* scene_;
    Transform transform_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool survivesSceneLoad_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates ----

const TypeInfo* lookupType(const std::type_info& t);

template <class T>
T* SceneObject::addComponent() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    attach(std::move(c), lookupType(typeid(T)), true);
    return raw;
}

template <class T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_)
        if (!c->destroyPending())
            if (T* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->destroyPending())
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (SceneObject* ch : children_)
        if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (SceneObject* ch : children_)
        for (T* t : ch->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::getComponentUpwards() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return object_->getComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentUpwards() const {
    return object_->getComponentUpwards<T>();
}

}  // namespace engine
