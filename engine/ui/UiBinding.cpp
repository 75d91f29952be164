/*
 * Carries out a binding configured in scene data: finds the component on the target object, looks
 * up the named operation in its type information, converts the configured argument and makes the
 * call. The argument is first put into a small tagged value, then converted to the type the
 * operation declares. Each lookup or conversion that fails logs a warning and returns false before
 * anything is called.
 */
#include "engine/ui/UiBinding.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <typeindex>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

namespace {

// The argument before conversion; kind tells which one of the value fields is meaningful.
struct Source {
    enum Kind { None, Int, Float, String, Bool, Object } kind = None;
    long long i = 0;
    double f = 0.0;
    std::string s;
    bool b = false;
    SceneObject* o = nullptr;
};

// The argument converted to what the operation takes; empty when it cannot be.
MessageArg convert(const std::type_index& to, const Source& v) {
    const bool numeric = v.kind == Source::Int || v.kind == Source::Float || v.kind == Source::Bool;
    // Bool counts as 1 or 0. Object and None also end up as 0 here, but hasNumber below keeps that
    // value from being used.
    double num = v.kind == Source::Int ? static_cast<double>(v.i) : v.kind == Source::Float ? v.f : v.b ? 1.0 : 0.0;
    if (v.kind == Source::String) {
        char* end = nullptr;
        const double parsed = std::strtod(v.s.c_str(), &end);
        // The whole string must parse: "12" is accepted for a number, while "12abc" and an empty
        // string are refused. For a text operation an unparsable string is fine, as it is passed
        // through unchanged.
        if (end != v.s.c_str() && *end == '\0') num = parsed;
        else if (to != typeid(std::string)) return {};
    }
    const bool hasNumber = numeric || v.kind == Source::String;
    // Rounds to nearest with halves away from zero, so 2.6 becomes 3 and -2.5 becomes -3.
    auto integral = [&]() { return static_cast<long long>(std::llround(num)); };
    if (to == typeid(int) && hasNumber) return static_cast<int>(integral());
    if (to == typeid(long) && hasNumber) return static_cast<long>(integral());
    if (to == typeid(long long) && hasNumber) return integral();
    if (to == typeid(unsigned) && hasNumber) return static_cast<unsigned>(integral());
    if (to == typeid(std::int16_t) && hasNumber) return static_cast<std::int16_t>(integral());
    if (to == typeid(float) && hasNumber) return static_cast<float>(num);
    if (to == typeid(double) && hasNumber) return num;
    if (to == typeid(bool) && hasNumber) return num != 0.0;
    if (to == typeid(std::string)) {
        if (v.kind == Source::String) return v.s;
        if (v.kind == Source::Int) return std::to_string(v.i);
        if (v.kind == Source::Bool) return std::string(v.b ? "true" : "false");
        if (v.kind == Source::Float) {
            std::string t = std::to_string(v.f);
            // to_string gives six decimals, so trailing zeros are cut and then a bare point: 2.5
            // goes from "2.500000" to "2.5", and 3 goes from "3.000000" through "3." to "3".
            t.erase(t.find_last_not_of('0') + 1);
            if (!t.empty() && t.back() == '.') t.pop_back();
            return t;
        }
        return {};
    }
    // None is let in alongside Object, and its pointer is null, so an operation taking an object
    // can be called with no object configured. Numbers and strings fall through to the empty
    // result.
    if (v.kind == Source::Object || v.kind == Source::None) {
        if (to == typeid(SceneObject) || to == typeid(SceneObject*)) return v.o;
        if (to == typeid(Ref<SceneObject>)) return Ref<SceneObject>(v.o);
    }
    return {};
}

}  // namespace

void UiBinding::describe(RecordBuilder<UiBinding>& r) {
    r.field("target", &UiBinding::target);
    r.field("component", &UiBinding::component);
    r.field("operation", &UiBinding::operation);
    r.field("argument", &UiBinding::argument);
    r.field("int", &UiBinding::intValue);
    r.field("float", &UiBinding::floatValue);
    r.field("string", &UiBinding::stringValue);
    r.field("bool", &UiBinding::boolValue);
    r.field("object", &UiBinding::objectValue);
}

bool UiBinding::invoke(float eventValue) const {
    SceneObject* t = target.get();
    const std::string what = "binding to " + (component.empty() ? std::string("?") : component) + "." + operation;
    // An object already marked for destruction counts as missing, so no operation runs on it.
    if (!t || t->destroyPending()) {
        Log::warning(what + ": the target object is missing");
        return false;
    }
    Component* c = nullptr;
    const MethodInfo* m = nullptr;
    if (component.empty()) {
        for (const auto& each : t->components()) {
            const TypeInfo* ti = each->typeInfo();
            // Components that are pending destruction or have no type information are passed over,
            // and the first match in component order wins.
            if (!each->destroyPending() && ti && ti->method(operation)) {
                c = each.get();
                m = ti->method(operation);
                break;
            }
        }
    } else if ((c = t->getComponent(component))) {
        m = c->typeInfo() ? c->typeInfo()->method(operation) : nullptr;
    }
    if (!c) {
        Log::warning(what + ": no such component on '" + t->name() + "'");
        return false;
    }
    if (!m || !m->isOperation) {
        Log::warning(what + ": " + c->typeName() + " has no bindable operation of that name");
        return false;
    }
    MessageArg arg;
    if (m->takesArgument) {
        // An argument kind that matches none of the names below leaves the source as None, which
        // converts only to the scene object types.
        Source src;
        if (argument == "int") { src.kind = Source::Int; src.i = intValue; }
        else if (argument == "float") { src.kind = Source::Float; src.f = floatValue; }
        else if (argument == "string") { src.kind = Source::String; src.s = stringValue; }
        else if (argument == "bool") { src.kind = Source::Bool; src.b = boolValue; }
        else if (argument == "object") { src.kind = Source::Object; src.o = objectValue.get(); }
        else if (argument == "value") { src.kind = Source::Float; src.f = eventValue; }
        arg = convert(m->argumentType, src);
        // Empty means that no conversion exists, so the call is dropped instead of running with a
        // made-up value.
        if (!arg.has_value()) {
            Log::warning(what + ": the argument (" + (argument.empty() ? "none" : argument) +
                         ") does not convert to what the operation takes");
            return false;
        }
    }
    // For an operation without an argument, arg is still empty here.
    return m->call(*c, arg);
}

}  // namespace engine
