/*
 * Finds component type tables by C++ type or by name, giving nullptr when there is none, and
 * searches a table's fields, methods and chain of bases.
 */
#include "engine/data/TypeRegistry.h"

namespace engine {

bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t == &other) return true;
    return false;
}

const FieldInfo* TypeInfo::field(std::string_view name) const {
    for (const FieldInfo& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view name) const {
    auto it = methods_.find(name);
    return it == methods_.end() ? nullptr : &it->second;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry r;
    return r;
}

const TypeInfo* TypeRegistry::find(const std::type_info& t) const {
    auto it = byType_.find(std::type_index(t));
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (const auto& t : types_) out.push_back(t.get());
    return out;
}

const TypeInfo& TypeRegistry::store(std::unique_ptr<TypeInfo> info) {
    // Taken before the move below. The maps' pointers stay valid when types_ grows, because the
    // vector moves only the unique_ptrs.
    const TypeInfo* raw = info.get();
    if (byName_.count(raw->name_)) Log::error("two component types registered as " + raw->name_);
    byType_[raw->cppType_] = raw;
    // On a duplicate name the later type takes the name; the earlier one is still found by its C++
    // type.
    byName_[raw->name_] = raw;
    types_.push_back(std::move(info));
    return *raw;
}

}  // namespace engine
