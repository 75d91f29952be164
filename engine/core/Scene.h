#pragma once
// A scene: the set of live scene objects, their lifecycle, deferred destruction, timed sequences,
// look-ups and scene switching. One scene runs at a time (Scene::active()); a second, never
// running, scene holds loaded templates.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"

namespace engine {

class Template;

class Scene {
public:
    /// running: lifecycle hooks run and the frame phases tick its objects. Templates live in a
    /// scene that does not run.
    explicit Scene(bool running = true);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The running scene of the process.
    static Scene& active();
    /// The scene that holds template hierarchies (never runs).
    static Scene& templates();
    /// What resetAll leaves of the asset cache.
    enum class Assets {
        Forget,      ///< nothing
        KeepLoaded,  ///< the assets loaded from files (those made at run time are freed)
    };
    /// Destroys every object of the running scene and the template store at once, resets time and
    /// empties the asset cache as asked; for tests and for a clean shutdown.
    static void resetAll(Assets assets = Assets::Forget);

    bool running() const { return running_; }
    /// Name of the last scene loaded by name ("" before any).
    const std::string& name() const { return name_; }

    // ---- creation ----
    /// A new active object with identity local placement under parent (or at the root).
    SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
    /// Copies source and its subtree (components with their saved fields; references inside the
    /// copy remapped to the copy, others kept). Keeps the source's local placement under parent.
    SceneObject* clone(const SceneObject& source, SceneObject* parent = nullptr);
    /// The same, placed at a world position and rotation.
    SceneObject* clone(const SceneObject& source, const Vec3& position, const Quat& rotation,
                       SceneObject* parent = nullptr);
    /// Creates a template's hierarchy in this scene.
    SceneObject* instantiate(const Template& tmpl, SceneObject* parent = nullptr);
    SceneObject* instantiate(const Template& tmpl, const Vec3& position, const Quat& rotation,
                             SceneObject* parent = nullptr);

    // ---- destruction (deferred to the end of the frame) ----
    void destroy(SceneObject* object);
    void destroy(Component* component);
    /// Destroys at once, running OnDisabled/OnDestroyed now (scene switch, tests, editor tools).
    void destroyImmediate(SceneObject* object);
    /// Destroys every listed object and its subtree at once, hooks included, in one pass over the
    /// scene (closing a scene); objects listed twice or inside another listed subtree go once.
    void destroyAllNow(const std::vector<SceneObject*>& objects);

    // ---- look-ups ----
    const std::vector<SceneObject*>& roots() const { return roots_; }
    /// Every object of the scene, in creation order.
    std::vector<SceneObject*> allObjects() const;
    /// Active objects with the tag, in creation order.
    std::vector<SceneObject*> findObjectsWithTag(std::string_view tag) const;
    /// First active object with the tag in creation order, or nullptr.
    SceneObject* findObjectWithTag(std::string_view tag) const;
    /// Active object by name, or by path "Name/Child/Grandchild" (first segment: any active object).
    SceneObject* find(std::string_view nameOrPath) const;
    /// Components of type T on active objects, in object creation order.
    template <class T> std::vector<T*> findComponents() const;
    template <class T> T* findComponent() const;

    // ---- scene switching ----
    /// Loads "scenes/<name>.json" at the end of this frame; objects that survive scene loads stay.
    void requestLoad(std::string name);
    /// Loads now (used at start-up and by requestLoad). Returns false when the file is missing or
    /// unreadable (logged; the current objects are then kept).
    bool loadNow(const std::string& name);
    bool loadPending() const { return !pendingLoad_.empty(); }

    // ---- frame phases (driven by the main loop) ----
    void runStarts();
    void runPhysicsTicks();
    void runTicks();
    void runSequences();
    void runLateTicks();
    /// Deferred destruction (repeated until nothing is pending), then a requested scene switch.
    void endOfFrame();
    void runBeforeRender();
    void runInterfacePass();

    /// Components that are on, in creation order (for layers that deliver events).
    template <class F> void forEachOn(F&& f) const;

    // ---- timed sequences (used through Component) ----
    SequenceId startSequence(Component& owner, Sequence sequence);
    void stopSequence(SequenceId id);
    void stopSequences(const Component& owner);
    int sequenceCount() const;

private:
    friend class SceneObject;
    friend class Component;
    friend class SceneCloner;
    friend class SceneFile;
    friend struct SceneFileLoader;

    SceneObject* newObject(std::string name, SceneObject* parent);
    void registerComponent(Component* c);
    void destroyNow(SceneObject* object);
    void destroyComponentNow(Component* c);
    void removeFromParentList(SceneObject* object);
    void activateSubtree(SceneObject* root);
    void compact();

    SceneObject* cloneHierarchy(const SceneObject& source, SceneObject* parent, const Vec3* position,
                                const Quat* rotation, std::string rootName, bool activate = true);

    struct SequenceEntry {
        SequenceId id = 0;
        Component* owner = nullptr;
        std::shared_ptr<Lifeline> ownerLife;
        Sequence::Handle handle;
        double resumeAt = 0.0;
        long long suspendedFrame = 0;
        std::function<bool()> until;
        bool running = false;
        bool stopped = false;
    };
    bool resume(SequenceEntry& e);
    void sweepSequences();

    bool running_;
    std::string name_;
    std::string pendingLoad_;
    std::unordered_map<const SceneObject*, std::unique_ptr<SceneObject>> owned_;
    std::vector<SceneObject*> objects_;      // creation order; nullptr after destruction
    std::vector<SceneObject*> roots_;
    std::vector<Component*> components_;     // creation order; nullptr after destruction
    // Handles, not pointers: destroying one object frees its children, which may be listed too.
    std::vector<Ref<SceneObject>> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;
    std::vector<std::unique_ptr<SequenceEntry>> sequences_;
    SequenceId nextSequenceId_ = 1;
    bool holesInLists_ = false;
};

template <class F>
void Scene::forEachOn(F&& f) const {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->activeAndEnabled()) f(*c);
    }
}

template <class T>
std::vector<T*> Scene::findComponents() const {
    std::vector<T*> out;
    for (SceneObject* o : objects_) {
        if (!o || o->destroyPending() || !o->activeInHierarchy()) continue;
        for (T* t : o->getComponents<T>()) out.push_back(t);
    }
    return out;
}

template <class T>
T* Scene::findComponent() const {
    for (SceneObject* o : objects_) {
        if (!o || o->destroyPending() || !o->activeInHierarchy()) continue;
        if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace engine
