#pragma once
// A component: behaviour and data attached to one scene object. The engine calls its hooks at
// fixed moments; each hook below says what holds when it runs.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/core/Message.h"
#include "engine/core/Sequence.h"

namespace engine {

class SceneObject;
class Transform;
class Scene;
class TypeInfo;
struct TriggerContact;
struct CollisionContact;

class Component : public EngineObject {
public:
    Component() = default;
    ~Component() override;

    /// The object this component is attached to (valid for the component's whole life).
    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    /// Enables or disables; runs OnEnabled / OnDisabled when that changes whether the component is on.
    void setEnabled(bool enabled);
    /// Enabled, its object active in the hierarchy, in a running scene and not destroyed.
    bool activeAndEnabled() const { return on_; }
    /// True once OnStart has run.
    bool started() const { return started_; }
    /// False for the physics layer's own colliders and bodies, which never handle contacts:
    /// contact delivery passes them over (a terrain object can carry a thousand colliders).
    bool takesContacts() const { return takesContacts_; }

    /// The registered type of this component (nullptr for an unregistered type).
    const TypeInfo* typeInfo() const { return type_; }
    /// The registered type name, or the C++ name when unregistered.
    std::string typeName() const;

    /// Sends a message to the components of this component's object (see SceneObject::sendMessage).
    void sendMessage(std::string_view method, const MessageArg& arg = {},
                     SendOptions options = SendOptions::DontRequireReceiver) const;

    /// Runs the sequence at once up to its first wait; it then resumes each frame after the frame
    /// ticks. It ends with this component.
    SequenceId startSequence(Sequence sequence);
    void stopSequence(SequenceId id);
    void stopAllSequences();

    // Look-ups on the object (defined in SceneObject.h).
    template <class T> T* getComponent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentUpwards() const;

protected:
    /// Called by the constructors of components whose contact hooks are never overridden.
    void refuseContacts() { takesContacts_ = false; }

    /// The component is attached, its saved fields are set, its object is active in the hierarchy
    /// for the first time. Other components of a template or clone exist but may not have run theirs.
    virtual void OnCreated() {}
    /// The component became on (enabled and active in the hierarchy). OnCreated has run.
    virtual void OnEnabled() {}
    /// The component stopped being on (disabled, object deactivated, or about to be destroyed).
    virtual void OnDisabled() {}
    /// The component is being destroyed (end of frame or scene switch); its object still exists.
    virtual void OnDestroyed() {}
    /// Before the component's first physics or frame tick; every component created in the same
    /// call (scene load, template) has run OnCreated and OnEnabled.
    virtual void OnStart() {}
    /// Once a frame while on.
    virtual void OnTick() {}
    /// At each fixed 0.02 s physics tick, before the physics step, while on.
    virtual void OnPhysicsTick() {}
    /// Once a frame after every frame tick and timed sequence, while on.
    virtual void OnLateTick() {}
    /// Each frame after destruction and scene switch, just before drawing, while on.
    virtual void OnBeforeRender() {}
    /// After a physics step: a trigger collider started touching one of this object's colliders.
    virtual void OnTriggerContact(const TriggerContact& contact) {}
    /// After a physics step: a solid collider started touching one of this object's colliders.
    virtual void OnCollisionContact(const CollisionContact& contact) {}
    /// The immediate-mode interface pass, after drawing the scene, while on.
    virtual void OnInterfacePass() {}

private:
    friend class SceneObject;
    friend class Scene;
    friend class ComponentHooks;
    friend struct SceneFileLoader;

    /// Brings created/on state in line with the object's activity; runs hooks as needed.
    void refreshActivation();

    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool on_ = false;
    bool started_ = false;
    bool takesContacts_ = true;
};

/// Calls hooks from engine layers that deliver events (physics contacts, interface pass).
class ComponentHooks {
public:
    static void triggerContact(Component& c, const TriggerContact& t) { c.OnTriggerContact(t); }
    static void collisionContact(Component& c, const CollisionContact& t) { c.OnCollisionContact(t); }
    static void interfacePass(Component& c) { c.OnInterfacePass(); }
    static void beforeRender(Component& c) { c.OnBeforeRender(); }
};

}  // namespace engine

#include "engine/core/SceneObject.h"
