/*
 * Owns a scene's objects and moves them, their components and timed sequences through the frame.
 * owned_ holds the objects; objects_, components_ and roots_ list them by raw pointer. Destruction
 * blanks slots in the first two lists instead of erasing, so index loops higher up the call stack
 * keep their place until compact() closes the holes. destroy() only queues a target. endOfFrame()
 * drains the queues, sweeps sequences, collects assets and then performs a requested load. Copies
 * and template instances share cloneHierarchy, which finishes the whole copy before any hook is
 * triggered.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/AssetStore.h"
#include "engine/data/SceneFile.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

Scene::Scene(bool running) : running_(running) {}

Scene::~Scene() {
    // Suspended coroutine frames go first, so the destructors of their locals run while the owning
    // components still exist.
    for (auto& e : sequences_)
        if (e->handle) e->handle.destroy();
    sequences_.clear();
    // Free without hooks: the process or test is ending.
    for (auto& [ptr, obj] : owned_) {
        // Refs held outside share the lifeline, so marking it dead makes them read as empty after
        // the scene is gone.
        for (auto& c : obj->components_) c->markDead();
        obj->markDead();
    }
}

Scene& Scene::active() {
    static Scene scene(true);
    return scene;
}

Scene& Scene::templates() {
    static Scene scene(false);
    return scene;
}

void Scene::resetAll(Assets assets) {
    for (Scene* s : {&active(), &templates()}) {
        // The root list is copied, so the batch stays fixed while destroyAllNow removes entries
        // from roots_.
        s->destroyAllNow(std::vector<SceneObject*>(s->roots_));
        // Cleared after the destruction, because OnDisabled and OnDestroyed hooks may have queued
        // further requests or asked for a load.
        s->pendingObjects_.clear();
        s->pendingComponents_.clear();
        s->pendingLoad_.clear();
        s->name_.clear();
        s->compact();
        // An entry holds a bare coroutine handle, so clearing the list alone would not free the
        // frames.
        for (auto& e : s->sequences_)
            if (e->handle) e->handle.destroy();
        s->sequences_.clear();
    }
    if (assets == Assets::KeepLoaded)
        AssetStore::clearRuntime();
    else
        AssetStore::clearCache();
    Time::reset();
}

// ---------------------------------------------------------------- creation

SceneObject* Scene::newObject(std::string name, SceneObject* parent) {
    // A link across scenes would put the object in one scene's lists and another scene's tree. The
    // root fallback still gives the caller a usable object.
    if (parent && &parent->scene() != this) {
        Log::error("object '" + name + "' cannot have a parent in another scene; created at the root");
        parent = nullptr;
    }
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* o = owned.get();
    // Keyed by the raw pointer, so destroyAllNow can free an object straight from its batch list.
    owned_.emplace(o, std::move(owned));
    objects_.push_back(o);
    // parent_ and the matching list, children_ or roots_, must change together: sibling look-ups
    // and removal pick the list from parent_.
    o->parent_ = parent;
    if (parent)
        parent->children_.push_back(o);
    else
        roots_.push_back(o);
    return o;
}

SceneObject* Scene::createObject(std::string name, SceneObject* parent) {
    SceneObject* o = newObject(std::move(name), parent);
    return o;
}

// Appending gives creation order, which is the order the frame phases call hooks in.
void Scene::registerComponent(Component* c) { components_.push_back(c); }

void Scene::activateSubtree(SceneObject* root) {
    // In the template scene this returns at once, so cloned templates get no activation hooks from
    // here.
    if (!running_ || !root) return;
    root->refreshSubtree();
}

namespace {

struct ClonePair {
    const Component* source;
    Component* copy;
};

}  // namespace

SceneObject* Scene::clone(const SceneObject& source, SceneObject* parent) {
    // Null position and rotation keep the source's local placement, now read relative to the new
    // parent.
    return cloneHierarchy(source, parent, nullptr, nullptr, source.name() + "(Clone)");
}

SceneObject* Scene::clone(const SceneObject& source, const Vec3& position, const Quat& rotation,
                          SceneObject* parent) {
    return cloneHierarchy(source, parent, &position, &rotation, source.name() + "(Clone)");
}

SceneObject* Scene::instantiate(const Template& tmpl, SceneObject* parent) {
    // A template without a hierarchy yields nullptr, so callers must check the result.
    if (!tmpl.root()) return nullptr;
    return cloneHierarchy(*tmpl.root(), parent, nullptr, nullptr, tmpl.root()->name() + "(Clone)");
}

SceneObject* Scene::instantiate(const Template& tmpl, const Vec3& position, const Quat& rotation,
                                SceneObject* parent) {
    if (!tmpl.root()) return nullptr;
    return cloneHierarchy(*tmpl.root(), parent, &position, &rotation, tmpl.root()->name() + "(Clone)");
}

// Copies in two passes, then places and activates. A null position or rotation leaves that part as
// copied. With activate false the caller has to trigger the hooks itself.
SceneObject* Scene::cloneHierarchy(const SceneObject& source, SceneObject* parent, const Vec3* position,
                                   const Quat* rotation, std::string rootName, bool activate) {
    if (!source.alive()) return nullptr;
    CopyContext ctx;
    std::vector<ClonePair> pairs;

    // Pass 1: objects and empty components, recording source → copy.
    struct Frame {
        const SceneObject* source;
        SceneObject* parent;
    };
    SceneObject* root = nullptr;
    // An explicit stack replaces recursion, so a deep hierarchy does not use up the call stack.
    // For a root with children A and B, B is pushed before A, so A and its whole subtree are
    // created before B.
    std::vector<Frame> stack{{&source, parent}};
    while (!stack.empty()) {
        Frame f = stack.back();
        stack.pop_back();
        SceneObject* o = newObject(f.source == &source ? rootName : f.source->name(), f.parent);
        if (!root) root = o;
        o->setTag(f.source->tag());
        o->layer_ = f.source->layer_;
        o->active_ = f.source->active_;
        o->setHideFlags(f.source->hideFlags());
        o->transform_.localPosition_ = f.source->transform_.localPosition_;
        o->transform_.localRotation_ = f.source->transform_.localRotation_;
        o->transform_.localScale_ = f.source->transform_.localScale_;
        // Objects and components go into one map, which the field copy uses to turn references to
        // a source into references to its copy.
        ctx.map[f.source] = o;
        for (const auto& sc : f.source->components_) {
            // A component on its way out is not part of the copy.
            if (!sc->alive() || sc->destroyPending()) continue;
            const TypeInfo* type = sc->typeInfo();
            // Without a registered type there is neither a factory nor a field list, so the
            // component is left out and the rest of the copy goes on.
            std::unique_ptr<Component> cc = type ? type->create() : nullptr;
            if (!cc) {
                Log::error("cannot copy component " + sc->typeName() + " of '" + f.source->name() +
                           "': its type is not registered");
                continue;
            }
            cc->enabled_ = sc->enabled_;
            cc->setName(sc->name());
            ctx.map[sc.get()] = cc.get();
            pairs.push_back({sc.get(), cc.get()});
            // Activation is held back here: hooks run now would see default field values and a
            // half-built hierarchy.
            o->attach(std::move(cc), type, false);
        }
        // Children pushed in reverse so that they are created in order.
        for (auto it = f.source->children_.rbegin(); it != f.source->children_.rend(); ++it)
            if ((*it)->alive() && !(*it)->destroyPending()) stack.push_back({*it, o});
    }

    // Pass 2: saved fields, with references into the copied hierarchy remapped. This has to run
    // after every object and component exists, since fields may point at any of them.
    for (const ClonePair& p : pairs)
        for (const FieldInfo& f : p.source->typeInfo()->fields())
            f.copy(static_cast<void*>(p.copy), static_cast<const void*>(p.source), ctx);

    // Placement comes after the copied local values and overrides them; the local scale stays that
    // of the source.
    if (position) root->transform_.setPosition(*position);
    if (rotation) root->transform_.setRotation(*rotation);
    // The local values were written straight into the fields, so cached world values have to be
    // invalidated by hand.
    root->transform_.markWorldDirty();

    // Last step, so that hooks find every object, field and placement of the copy in its final
    // state.
    if (activate) activateSubtree(root);
    return root;
}

// ---------------------------------------------------------------- destruction

void Scene::destroy(SceneObject* object) {
    // The pending flag makes a second request in the same frame a no-op, so an object is queued
    // once.
    if (!object || !object->alive() || object->destroyPending()) return;
    object->setDestroyPending();
    // Only the top object is flagged; its subtree is gathered when the queue is drained.
    pendingObjects_.push_back(Ref<SceneObject>(object));
}

void Scene::destroy(Component* component) {
    if (!component || !component->alive() || component->destroyPending()) return;
    component->setDestroyPending();
    pendingComponents_.push_back(Ref<Component>(component));
}

void Scene::destroyImmediate(SceneObject* object) {
    // An object already queued is accepted too. Its queued Ref then reads as empty and endOfFrame
    // skips it.
    if (!object || !object->alive()) return;
    destroyNow(object);
}

void Scene::removeFromParentList(SceneObject* object) {
    // The list is chosen through parent_, so this must run before parent_ is changed. Erasing
    // keeps the order of the remaining siblings.
    auto& list = object->parent_ ? object->parent_->children_ : roots_;
    auto it = std::find(list.begin(), list.end(), object);
    if (it != list.end()) list.erase(it);
}

void Scene::destroyNow(SceneObject* object) { destroyAllNow({object}); }

// Works in strict stages: gather, run hooks, mark dead, unlink, free. Each stage covers the whole
// batch before the next begins, so hooks can still reach other members of the batch.
void Scene::destroyAllNow(const std::vector<SceneObject*>& objects) {
    // One pass over the scene's lists for the whole batch, so closing a scene of many objects
    // stays linear in their number.
    std::vector<SceneObject*> order;
    std::unordered_set<const SceneObject*> inBatch;
    for (SceneObject* object : objects)
        if (object && object->alive() && inBatch.insert(object).second) order.push_back(object);
    // order grows while it is walked, which adds whole subtrees with parents ahead of their
    // children. Given {A, B, A} with B a child of A, the set rejects the second A and later B as a
    // child, leaving A, B and then A's other children.
    for (size_t i = 0; i < order.size(); ++i)
        for (SceneObject* c : order[i]->children_)
            if (inBatch.insert(c).second) order.push_back(c);
    if (order.empty()) return;
    // Flagged before any hook runs, so a hook calling destroy() on a batch member does nothing.
    for (SceneObject* o : order) o->setDestroyPending();

    // Hooks first, while everything still exists.
    for (SceneObject* o : order)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // The flag is cleared before the call, so a nested destruction cannot run OnDisabled
            // twice.
            if (c->on_) {
                c->on_ = false;
                c->OnDisabled();
            }
        }
    // A separate loop, so every OnDisabled of the batch comes before the first OnDestroyed. The
    // index is checked against the current size because hooks may add components.
    for (SceneObject* o : order)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->created_ && c->alive()) {
                c->created_ = false;
                c->OnDestroyed();
            }
        }
    // Refs to the batch stay valid through all hooks and turn empty together from here on.
    for (SceneObject* o : order) {
        for (auto& c : o->components_) c->markDead();
        o->markDead();
    }
    // Entries are only marked, since runSequences may be walking the list; the sweep frees them
    // later.
    for (auto& e : sequences_)
        if (e->owner && !e->ownerLife->alive) e->stopped = true;
    // Detach the batch's top objects from the parents that stay.
    std::unordered_set<SceneObject*> parents;
    bool fromRoots = false;
    for (SceneObject* o : order) {
        if (!o->parent_) fromRoots = true;
        else if (o->parent_->alive()) parents.insert(o->parent_);
    }
    auto dead = [](const SceneObject* o) { return !o->alive(); };
    // One filtering pass per surviving parent removes all its dead children at once. Lists of
    // dying parents are left alone, as they are freed with them.
    for (SceneObject* p : parents) std::erase_if(p->children_, dead);
    if (fromRoots) std::erase_if(roots_, dead);
    for (SceneObject* o : order)
        if (!o->parent_ || o->parent_->alive()) o->parent_ = nullptr;
    // Blanked, not erased: a frame phase may be in the middle of this list, and erasing would
    // shift components it has yet to reach.
    for (auto& slot : objects_)
        if (slot && !slot->alive()) slot = nullptr;
    for (auto& slot : components_)
        if (slot && !slot->alive()) slot = nullptr;
    holesInLists_ = true;
    // Freed last, because the steps above still read parent_ and the lifelines through these raw
    // pointers.
    for (SceneObject* o : order) owned_.erase(o);
}

// The single-component form of the same sequence: OnDisabled, OnDestroyed, mark dead, unlink,
// free.
void Scene::destroyComponentNow(Component* c) {
    if (!c->alive()) return;
    if (c->on_) {
        c->on_ = false;
        c->OnDisabled();
    }
    if (c->created_) {
        c->created_ = false;
        c->OnDestroyed();
    }
    // Marks the component's sequences while its address still identifies it; their frames are
    // freed by the next sweep.
    stopSequences(*c);
    c->markDead();
    for (auto& slot : components_)
        if (slot == c) slot = nullptr;
    holesInLists_ = true;
    auto& list = c->object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    // Erasing the owning pointer frees the component, so c must not be used after this.
    if (it != list.end()) list.erase(it);
}

void Scene::compact() {
    // Shifts later entries down, so it belongs between walks of the lists, not inside one. The
    // relative order is kept.
    if (!holesInLists_) return;
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    holesInLists_ = false;
}

void Scene::endOfFrame() {
    // Destruction hooks may destroy more: repeat until nothing is pending.
    for (int round = 0; round < 64 && (!pendingObjects_.empty() || !pendingComponents_.empty()); ++round) {
        std::vector<Ref<Component>> comps;
        // Swapped out first, so requests made by hooks land in the emptied member and not in the
        // list being walked.
        comps.swap(pendingComponents_);
        // The Ref test skips a component that a hook earlier in the round already destroyed.
        for (const Ref<Component>& c : comps)
            if (c) destroyComponentNow(c.get());
        std::vector<Ref<SceneObject>> objs;
        objs.swap(pendingObjects_);
        std::vector<SceneObject*> batch;
        for (const Ref<SceneObject>& o : objs)
            if (o) batch.push_back(o.get());
        destroyAllNow(batch);
    }
    // Runs after the destruction rounds, so sequences whose owners just died are freed in the same
    // frame.
    sweepSequences();
    AssetStore::collect();
    if (!pendingLoad_.empty()) {
        // Taken out before loading, so a requestLoad made by a hook during the load is kept for
        // the next end of frame.
        std::string next = std::move(pendingLoad_);
        pendingLoad_.clear();
        loadNow(next);
    }
    compact();
}

// ---------------------------------------------------------------- look-ups

namespace {
// destroy() flags only the object it is given, so a child learns that it is going by looking up
// through its parents.
bool gone(const SceneObject* o) {
    for (; o; o = o->parent())
        if (o->destroyPending()) return true;
    return false;
}
}  // namespace

// Inactive objects and those waiting for destruction are included, unlike in the tag and name
// look-ups.
std::vector<SceneObject*> Scene::allObjects() const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : objects_)
        if (o && o->alive()) out.push_back(o);
    return out;
}

std::vector<SceneObject*> Scene::findObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : objects_)
        if (o && o->alive() && o->tag() == tag && o->activeInHierarchy() && !gone(o)) out.push_back(o);
    return out;
}

SceneObject* Scene::findObjectWithTag(std::string_view tag) const {
    for (SceneObject* o : objects_)
        if (o && o->alive() && o->tag() == tag && o->activeInHierarchy() && !gone(o)) return o;
    return nullptr;
}

// For "Door/Handle/Knob", first is "Door" and findChild gets "Handle/Knob". If one "Door" lacks
// that path or its target is inactive, the search goes on to the next object with that name.
SceneObject* Scene::find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (SceneObject* o : objects_) {
        if (!o || !o->alive() || o->name() != first || !o->activeInHierarchy() || gone(o)) continue;
        if (slash == std::string_view::npos) return o;
        SceneObject* c = o->findChild(path.substr(slash + 1));
        if (c && c->activeInHierarchy()) return c;
    }
    return nullptr;
}

// ---------------------------------------------------------------- scene switching

void Scene::requestLoad(std::string name) { pendingLoad_ = std::move(name); }

bool Scene::loadNow(const std::string& name) {
    const std::string path = "scenes/" + name + ".json";
    // Read before anything is destroyed, so a missing or unreadable file leaves the current scene
    // untouched.
    std::optional<Json> doc = SceneFile::readJson(path);
    if (!doc) {
        Log::error("scene '" + name + "' cannot be loaded (" + path + "); staying in the current scene");
        return false;
    }
    // Only roots are asked whether they survive; everything below a closing root goes with it.
    std::vector<SceneObject*> closing;
    for (SceneObject* r : roots_)
        if (!r->survivesSceneLoad()) closing.push_back(r);
    destroyAllNow(closing);
    // Drops requests whose targets just died but keeps those for surviving objects.
    std::erase_if(pendingObjects_, [](const Ref<SceneObject>& o) { return !o; });
    std::erase_if(pendingComponents_, [](const Ref<Component>& c) { return !c; });
    compact();
    // Set before loadScene, so code that runs during the load already sees the new name.
    name_ = name;
    SceneFile::loadScene(*this, *doc, path);
    return true;
}

// ---------------------------------------------------------------- frame phases

void Scene::runStarts() {
    // The count is taken up front: components added by a hook wait for the next call. Slots are
    // read afresh each time, because a hook may have blanked them.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->on_ && !c->started_) {
            // Set before the call, so OnStart runs once even if it leads back here. A component
            // that is off stays unstarted until a later call finds it on.
            c->started_ = true;
            c->OnStart();
        }
    }
}

void Scene::runPhysicsTicks() {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        // The started_ test keeps a component that was switched on after runStarts from ticking
        // before its OnStart.
        if (c && c->on_ && c->started_) c->OnPhysicsTick();
    }
}

void Scene::runTicks() {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->on_ && c->started_) c->OnTick();
    }
}

void Scene::runLateTicks() {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->on_ && c->started_) c->OnLateTick();
    }
}

void Scene::runBeforeRender() {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        // Being on is enough here; unlike the tick phases, this one does not wait for OnStart.
        if (c && c->on_) c->OnBeforeRender();
    }
}

void Scene::runInterfacePass() {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->on_) c->OnInterfacePass();
    }
}

// ---------------------------------------------------------------- timed sequences

SequenceId Scene::startSequence(Component& owner, Sequence sequence) {
    Sequence::Handle h = sequence.release();
    // Ids start at 1, so 0 tells the caller that nothing was started.
    if (!h) return 0;
    auto e = std::make_unique<SequenceEntry>();
    e->id = nextSequenceId_++;
    e->owner = &owner;
    // The shared lifeline outlives the component, so later checks need not touch owner, which may
    // be dangling by then.
    e->ownerLife = owner.lifeline();
    e->handle = h;
    // Entries live on the heap, so this pointer stays good if the sequence body starts others and
    // the vector reallocates.
    SequenceEntry* raw = e.get();
    sequences_.push_back(std::move(e));
    // Runs the body up to its first suspension now, without waiting for runSequences.
    resume(*raw);
    return raw->id;
}

bool Scene::resume(SequenceEntry& e) {
    auto& p = e.handle.promise();
    // Old waits are cleared, so a suspension that sets none simply continues in the next frame.
    p.waitSeconds = 0.0f;
    p.waitFrames = 0;
    p.waitUntil = nullptr;
    // Guards the frame while it executes: runSequences does not re-enter it and the sweep does not
    // destroy it.
    e.running = true;
    e.handle.resume();
    e.running = false;
    // stopped may have been set by the body itself, for example by stopping its own id; its waits
    // then no longer matter.
    if (e.handle.done() || e.stopped) {
        e.stopped = true;
        return true;
    }
    // Suspending at 10.0 with a wait of 0.5 seconds gives a resumeAt of 10.5.
    e.resumeAt = Time::preciseTime() + static_cast<double>(p.waitSeconds);
    e.suspendedFrame = Time::frameCount();
    e.until = std::move(p.waitUntil);
    return false;
}

void Scene::runSequences() {
    // With time stopped no sequence advances, not even one waiting on a condition, but stopped
    // ones are still freed.
    if (Time::timeScale() == 0.0f) {
        sweepSequences();
        return;
    }
    const size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        SequenceEntry* e = sequences_[i].get();
        if (e->stopped || e->running) continue;
        if (!e->ownerLife->alive) {
            e->stopped = true;
            continue;
        }
        // A sequence suspended in frame 7 goes on in frame 8 at the earliest, even with no wait
        // set.
        if (Time::frameCount() <= e->suspendedFrame) continue;
        // The small margin absorbs rounding: with resumeAt 10.5, a clock at 10.4999995 already
        // counts as reached.
        if (Time::preciseTime() + 1e-6 < e->resumeAt) continue;
        // The condition is polled once per call, and only after the time wait is over.
        if (e->until && !e->until()) continue;
        resume(*e);
    }
    sweepSequences();
}

void Scene::sweepSequences() {
    auto it = std::remove_if(sequences_.begin(), sequences_.end(), [](const std::unique_ptr<SequenceEntry>& e) {
        // A running entry is kept even when stopped, since destroying a coroutine that is not
        // suspended is undefined behaviour.
        if (e->running) return false;
        if (e->stopped || !e->ownerLife->alive) {
            if (e->handle) e->handle.destroy();
            e->handle = {};
            return true;
        }
        return false;
    });
    sequences_.erase(it, sequences_.end());
}

void Scene::stopSequence(SequenceId id) {
    // Only marked here: the list may be mid-walk. Stopped entries are swept after the walk.
    for (auto& e : sequences_)
        if (e->id == id) e->stopped = true;
}

void Scene::stopSequences(const Component& owner) {
    for (auto& e : sequences_)
        if (e->owner == &owner) e->stopped = true;
}

int Scene::sequenceCount() const {
    int n = 0;
    // Entries that are stopped or have lost their owner are left out, although they stay in the
    // list until the next sweep.
    for (const auto& e : sequences_)
        if (!e->stopped && e->ownerLife->alive) ++n;
    return n;
}

// Finds the kind of object at run time. Scene objects and components are queued in their own
// scene, assets go to the asset store, and other kinds are ignored.
void destroy(EngineObject* object) {
    if (!object) return;
    if (auto* o = dynamic_cast<SceneObject*>(object)) {
        o->scene().destroy(o);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        c->object().scene().destroy(c);
    } else if (auto* a = dynamic_cast<Asset*>(object)) {
        AssetStore::destroy(a);
    }
}

}  // namespace engine
