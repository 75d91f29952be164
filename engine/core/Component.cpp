/*
 * Keeps a component's hooks in step with its enabled flag and its object's activity. Both kinds of
 * change are settled in refreshActivation(), which compares the wanted state with on_ and runs a
 * hook only on a difference. Messages and sequences are passed on to the object and the scene.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Scene.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }

Scene& Component::scene() const { return object_->scene(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    refreshActivation();
}

std::string Component::typeName() const {
    if (type_) return type_->name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : typeid(*this).name();
    // __cxa_demangle allocates its result with malloc, so it is freed here; freeing null does
    // nothing.
    std::free(demangled);
    return out;
}

void Component::sendMessage(std::string_view method, const MessageArg& arg, SendOptions options) const {
    object_->sendMessage(method, arg, options);
}

SequenceId Component::startSequence(Sequence sequence) { return scene().startSequence(*this, std::move(sequence)); }

void Component::stopSequence(SequenceId id) { scene().stopSequence(id); }

void Component::stopAllSequences() { scene().stopSequences(*this); }

void Component::refreshActivation() {
    if (!object_ || !object_->scene().running() || !alive()) return;
    const bool active = object_->activeInHierarchy();
    if (active && !created_) {
        // Set before the hook, so a nested refresh cannot run OnCreated twice; on_ below follows
        // the same rule.
        created_ = true;
        OnCreated();
    }
    // Activity is read again because OnCreated may have deactivated the object.
    const bool shouldBeOn = created_ && enabled_ && object_->activeInHierarchy() && alive();
    if (shouldBeOn && !on_) {
        on_ = true;
        OnEnabled();
    } else if (!shouldBeOn && on_) {
        on_ = false;
        OnDisabled();
    }
}

}  // namespace engine
