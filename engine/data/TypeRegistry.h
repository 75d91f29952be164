#pragma once
// The type registry: each component type registers, beside its class and in one place, its saved
// fields, its message receivers and its bindable operations. One table serves loading data files,
// cloning and the debug inspector.
//
//   void Quarn_Example::describe(engine::TypeBuilder<Quarn_Example>& t) {
//       t.field("Radius", &Quarn_Example::Radius);          // public editor field
//       t.field("cachedCount", &Quarn_Example::cachedCount); // private field saved with the component
//       t.receiver("OnAlphaTexModified", &Quarn_Example::OnAlphaTexModified);
//       t.operation("Explode", &Quarn_Example::Explode);
//   }
//   registry.add<Quarn_Example, engine::Component>("Quarn_Example");
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/data/FieldCodec.h"

namespace engine {

/// One saved field: its data name and how to read, write and copy it.
struct FieldInfo {
    std::string name;
    bool isReference = false;  ///< holds references to objects/components that cloning remaps
    std::function<Json(const void* owner, const WriteContext&)> write;
    std::function<bool(void* owner, const Json&, ReadContext&)> read;
    std::function<void(void* dst, const void* src, const CopyContext&)> copy;
};

/// A method callable by name: a message receiver or a bindable operation.
struct MethodInfo {
    std::string name;
    bool takesArgument = false;
    std::type_index argumentType = typeid(void);
    bool isOperation = false;  ///< may be bound to buttons and animation events
    /// Calls the method; returns false (and logs) when the argument does not fit.
    std::function<bool(Component&, const MessageArg&)> call;
};

/// Hash and equality that let maps keyed by std::string be searched with a string_view, without
/// building a string (message dispatch looks methods up on every send).
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
struct NameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept { return a == b; }
};

class TypeInfo {
public:
    const std::string& name() const { return name_; }
    const TypeInfo* base() const { return base_; }
    bool isAbstract() const { return !create_; }
    /// True when this type is `other` or derives from it.
    bool isA(const TypeInfo& other) const;
    std::unique_ptr<Component> create() const { return create_ ? create_() : nullptr; }
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const FieldInfo* field(std::string_view name) const;
    const MethodInfo* method(std::string_view name) const;
    const std::type_index& cppType() const { return cppType_; }

private:
    template <class T> friend class TypeBuilder;
    friend class TypeRegistry;
    std::string name_;
    std::type_index cppType_ = typeid(void);
    const TypeInfo* base_ = nullptr;
    std::function<std::unique_ptr<Component>()> create_;
    std::vector<FieldInfo> fields_;
    std::unordered_map<std::string, MethodInfo, NameHash, NameEqual> methods_;
};

namespace detail {
template <class A>
using Bare = std::remove_cvref_t<A>;

/// Extracts an argument of type A from a message argument holding A, A* or const A*.
template <class A>
const Bare<A>* argumentAs(const MessageArg& arg) {
    using B = Bare<A>;
    if (const B* v = std::any_cast<B>(&arg)) return v;
    if (const B* const* p = std::any_cast<const B*>(&arg)) return *p;
    if (B* const* p = std::any_cast<B*>(&arg)) return *p;
    return nullptr;
}
}  // namespace detail

/// Builds one type's table; handed to T::describe.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// A saved field: written to data files and copied into clones.
    template <class M>
    TypeBuilder& field(std::string name, M T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.isReference = FieldCodec<M>::isReference;
        f.write = [member](const void* o, const WriteContext& ctx) {
            return FieldCodec<M>::write(self(o).*member, ctx);
        };
        f.read = [member](void* o, const Json& j, ReadContext& ctx) {
            return FieldCodec<M>::read(self(o).*member, j, ctx);
        };
        f.copy = [member](void* d, const void* s, const CopyContext& ctx) {
            FieldCodec<M>::copy(self(d).*member, self(s).*member, ctx);
        };
        replaceOrAdd(std::move(f));
        return *this;
    }

    /// A message receiver taking no argument or one argument.
    template <class R, class... A>
    TypeBuilder& receiver(std::string name, R (T::*method)(A...)) {
        addMethod(std::move(name), method, false);
        return *this;
    }
    /// A bindable operation (buttons, animation events) taking no argument or one of int, float,
    /// string or scene object.
    template <class R, class... A>
    TypeBuilder& operation(std::string name, R (T::*method)(A...)) {
        addMethod(std::move(name), method, true);
        return *this;
    }

private:
    static T& self(void* o) { return *static_cast<T*>(static_cast<Component*>(o)); }
    static const T& self(const void* o) {
        return *static_cast<const T*>(static_cast<const Component*>(o));
    }

    void replaceOrAdd(FieldInfo f) {
        for (FieldInfo& existing : info_.fields_)
            if (existing.name == f.name) {
                existing = std::move(f);
                return;
            }
        info_.fields_.push_back(std::move(f));
    }

    template <class R, class... A>
    void addMethod(std::string name, R (T::*method)(A...), bool isOperation) {
        static_assert(sizeof...(A) <= 1, "receivers and operations take at most one argument");
        MethodInfo m;
        m.name = name;
        m.isOperation = isOperation;
        if constexpr (sizeof...(A) == 0) {
            m.call = [method](Component& c, const MessageArg&) {
                (static_cast<T&>(c).*method)();
                return true;
            };
        } else {
            using Arg = std::tuple_element_t<0, std::tuple<A...>>;
            m.takesArgument = true;
            m.argumentType = typeid(detail::Bare<Arg>);
            std::string methodName = name;
            m.call = [method, methodName](Component& c, const MessageArg& arg) {
                const auto* v = detail::argumentAs<Arg>(arg);
                if (!v) {
                    Log::error("message '" + methodName + "' to " + c.typeName() + " on '" +
                               c.object().name() + "': argument of the wrong type or missing");
                    return false;
                }
                if constexpr (std::is_lvalue_reference_v<Arg> && !std::is_const_v<std::remove_reference_t<Arg>>)
                    (static_cast<T&>(c).*method)(const_cast<detail::Bare<Arg>&>(*v));
                else
                    (static_cast<T&>(c).*method)(*v);
                return true;
            };
        }
        info_.methods_[name] = std::move(m);
    }

    TypeInfo& info_;
};

class TypeRegistry {
public:
    static TypeRegistry& instance();

    /// Registers T (derived from Base, which must be registered first unless it is Component).
    /// Calls T::describe(TypeBuilder<T>&) when T declares it. Registering twice is harmless.
    template <class T, class Base = Component>
    const TypeInfo& add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "only components are registered");
        static_assert(std::is_base_of_v<Base, T>, "Base must be a base of T");
        if (const TypeInfo* existing = find(typeid(T))) return *existing;
        auto info = std::make_unique<TypeInfo>();
        info->name_ = std::move(name);
        info->cppType_ = typeid(T);
        if constexpr (!std::is_same_v<Base, Component>) {
            info->base_ = find(typeid(Base));
            if (!info->base_) Log::error("type " + info->name_ + " registered before its base");
            if (info->base_) {
                info->fields_ = info->base_->fields_;
                info->methods_ = info->base_->methods_;
            }
        }
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info->create_ = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (requires(TypeBuilder<T>& b) { T::describe(b); }) {
            TypeBuilder<T> b(*info);
            T::describe(b);
        }
        return store(std::move(info));
    }

    const TypeInfo* find(const std::type_info& t) const;
    const TypeInfo* find(std::string_view name) const;
    std::vector<const TypeInfo*> all() const;

private:
    const TypeInfo& store(std::unique_ptr<TypeInfo> info);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
    std::unordered_map<std::string, const TypeInfo*, NameHash, NameEqual> byName_;
};

}  // namespace engine
