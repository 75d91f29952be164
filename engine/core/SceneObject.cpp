/*
 * Keeps the parent and child tree, the component list and the activity state of a scene object.
 * The tree links are shared with Scene: an object is listed in its parent's children_ or, without
 * a parent, in the scene's roots_. setActive and setParent end in refreshSubtree, which lets each
 * component below react to the new state. Components enter through attach, both for addComponent
 * and for Scene's cloning, which postpones the activation.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

const TypeInfo* lookupType(const std::type_info& t) { return TypeRegistry::instance().find(t); }

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), transform_(*this) {
    setName(std::move(name));
}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    // active_ is only the object's own switch: one inactive ancestor is enough to make the result
    // false.
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void SceneObject::setActive(bool active) {
    // Setting the same value again returns early, so no hooks are triggered.
    if (active_ == active) return;
    active_ = active;
    refreshSubtree();
}

void SceneObject::refreshSubtree() {
    // Components may add or remove children while their hooks run: walk a snapshot.
    std::vector<SceneObject*> order{this};
    // Collects parents ahead of their children, and reads the child lists before the first hook
    // runs.
    for (size_t i = 0; i < order.size(); ++i)
        for (SceneObject* c : order[i]->children_) order.push_back(c);
    for (SceneObject* o : order) {
        if (!o->alive()) continue;
        // The size is read on each step, so components added by a hook are refreshed as well.
        for (size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->refreshActivation();
    }
}

SceneObject* SceneObject::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int SceneObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The walk starts at the parent, so an object does not count as its own child.
bool SceneObject::isChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorldPlacement) {
    if (newParent == parent_) return;
    // Such a link would close a loop in the tree, and every walk up through parent_ would then run
    // forever.
    if (newParent == this || (newParent && newParent->isChildOf(this))) {
        Log::error("setParent: '" + newParent->name() + "' is inside '" + name() + "'; not re-parented");
        return;
    }
    if (newParent && &newParent->scene() != scene_) {
        Log::error("setParent: '" + name() + "' and '" + newParent->name() + "' are in different scenes");
        return;
    }
    // Read before the links change, because world values depend on the old parents.
    const Vec3 worldPos = transform_.position();
    const Quat worldRot = transform_.rotation();
    const Vec3 worldScale = transform_.lossyScale();

    // Must come before the assignment to parent_, which decides the list to remove from.
    scene_->removeFromParentList(this);
    parent_ = newParent;
    ++reparents_;
    if (newParent)
        newParent->children_.push_back(this);
    else
        scene_->roots_.push_back(this);

    if (keepWorldPlacement) {
        if (newParent) {
            const Transform& pt = newParent->transform();
            // With an unrotated, unscaled parent at x = 10, a world x of 12 becomes a local x of
            // 2.
            transform_.localPosition_ = Vec3(pt.worldToLocal() * Vec4(worldPos, 1.0f));
            transform_.localRotation_ = glm::normalize(glm::inverse(pt.rotation()) * worldRot);
            const Vec3 ps = pt.lossyScale();
            // A world scale of 6 under a parent scale of 2 gives 3. A flattened parent axis gives
            // 0 instead of infinity or NaN.
            auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
            transform_.localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        } else {
            transform_.localPosition_ = worldPos;
            transform_.localRotation_ = worldRot;
            transform_.localScale_ = worldScale;
        }
    }
    // Needed even when local values are kept, since the same local placement under a new parent is
    // a different world placement.
    transform_.markWorldDirty();
    // The new ancestors may differ in activity from the old ones, so components may have to turn
    // on or off.
    refreshSubtree();
}

// Follows "Arm/Hand" one level at a time among direct children, taking the first living match
// without going back to try a namesake. An empty path returns the object itself, and "Arm/" ends
// at Arm.
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (SceneObject* c : cur->children_)
            if (c->alive() && c->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<SceneObject*>(cur);
}

Component* SceneObject::addComponent(const TypeInfo& type) {
    auto c = type.create();
    if (!c) {
        Log::error("cannot add component of abstract type " + type.name() + " to '" + name() + "'");
        return nullptr;
    }
    Component* raw = c.get();
    // Activates at once, so hooks may already have run when the caller gets the pointer.
    attach(std::move(c), &type, true);
    return raw;
}

void SceneObject::attach(std::unique_ptr<Component> c, const TypeInfo* type, bool activate) {
    Component* raw = c.get();
    // Owner and type are set before the component is listed or activated, as hooks and look-ups
    // rely on them.
    raw->object_ = this;
    raw->type_ = type;
    if (!type) {
        // Static, so each unregistered type is reported once per process and not once per
        // component.
        static std::vector<std::string> warned;
        const std::string n = raw->typeName();
        if (std::find(warned.begin(), warned.end(), n) == warned.end()) {
            warned.push_back(n);
            Log::warning("component type " + n + " is not registered: it has no saved fields or messages");
        }
    }
    components_.push_back(std::move(c));
    scene_->registerComponent(raw);
    // Comes last, so hooks find the component already in both lists. Cloning passes false because
    // the fields are not copied yet.
    if (activate) raw->refreshActivation();
}

Component* SceneObject::getComponent(std::string_view typeName) const {
    const TypeInfo* wanted = TypeRegistry::instance().find(typeName);
    if (!wanted) return nullptr;
    // Accepts derived types and returns the first match in the order of attachment; an
    // unregistered type cannot match.
    for (const auto& c : components_)
        if (!c->destroyPending() && c->typeInfo() && c->typeInfo()->isA(*wanted)) return c.get();
    return nullptr;
}

void SceneObject::sendMessage(std::string_view method, const MessageArg& arg, SendOptions options) const {
    // An inactive object ignores the message quietly, even when a receiver is required.
    if (!activeInHierarchy() || !alive()) return;
    bool received = false;
    // Index loop: receivers may add components (appended; removal waits for the end of frame).
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->alive() || !c->typeInfo()) continue;
        if (const MethodInfo* m = c->typeInfo()->method(method)) {
            // Having the method counts as receiving, and the loop goes on so that every matching
            // component gets the message.
            received = true;
            m->call(*c, arg);
        }
    }
    if (!received && options == SendOptions::RequireReceiver)
        Log::error("message '" + std::string(method) + "' has no receiver on '" + name() + "'");
}

}  // namespace engine
