#pragma once
// A binding from an interface event to an operation: a target object, the registered type name of
// a component on it ("" = the first component that has the operation), the operation's name and
// an argument. In scene data:
//
//   {"target": 12, "component": "VantorUIManager", "operation": "ChooseGun", "argument": "int", "int": 3}
//
// argument: "" (none), "int", "float", "string", "bool", "object" (a scene object id in "object"),
// or "value" (the event's own value, e.g. a slider's new value). The argument is converted to the
// type the operation takes (int, float, double, bool, text, scene object); an operation without an
// argument is called without it.
#include <string>

#include "engine/core/Message.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

template <class S>
class RecordBuilder;

struct UiBinding {
    Ref<SceneObject> target;
    std::string component;
    std::string operation;
    std::string argument;   ///< the argument kind, see above
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
    bool boolValue = false;
    Ref<SceneObject> objectValue;

    static void describe(RecordBuilder<UiBinding>& r);

    /// Calls the operation; eventValue is used for the "value" argument kind (a float). Returns
    /// false (logged) when the target, component or operation is missing or the argument does not
    /// convert.
    bool invoke(float eventValue = 0.0f) const;
};

}  // namespace engine
