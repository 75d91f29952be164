#pragma once
// One static pool of parked objects per element type, so that hot paths reuse objects instead of
// allocating new ones. The pool owns what is parked in it; Pop hands ownership back.
#include <cstdlib>
#include <cxxabi.h>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Log.h"

/// True for types derived from the engine's base object type, which declares IsEngineObjectTag.
template <class T>
concept Quarn_IsEngineObject = requires { typename T::IsEngineObjectTag; };

template <class T>
class Quarn_ClassPool {
public:
    using Element = std::unique_ptr<T>;
    using OnElement = std::function<void(T&)>;
    using Match = std::function<bool(const T&)>;

    Quarn_ClassPool() = delete;

    /// Number of parked elements.
    static int Count() { return static_cast<int>(Pool().size()); }

    /// Parks element (absent → nothing), calling onAdd on it first when given. Returns empty,
    /// so that callers write x = Add(std::move(x)).
    static Element Add(Element element, const OnElement& onAdd = {}) {
        if (!element) return nullptr;
        if (onAdd) onAdd(*element);
        Pool().push_back(std::move(element));
        return nullptr;
    }

    /// Parks every element of list (absent → nothing), from the last index down to 0; the list's
    /// slots are left empty, and the list itself is emptied when clearList.
    static void Add(std::vector<Element>* list, bool clearList) { Add(list, {}, clearList); }
    /// As above, calling onAdd on each element before parking it.
    static void Add(std::vector<Element>* list, const OnElement& onAdd, bool clearList) {
        if (list == nullptr) return;
        for (int i = static_cast<int>(list->size()) - 1; i >= 0; --i) Add(std::move((*list)[i]), onAdd);
        if (clearList) list->clear();
    }

    /// The element parked last, or empty when the pool is empty.
    static Element Pop() { return Pop({}); }
    /// The first element (from index 0) that matches, or empty when none does; without a
    /// predicate, the element parked last.
    static Element Pop(const Match& match) {
        auto& pool = Pool();
        if (pool.empty()) return nullptr;
        if (!match) return QuickPop(static_cast<int>(pool.size()) - 1);
        for (int i = 0; i < static_cast<int>(pool.size()); ++i) {
            if (match(*pool[i])) return QuickPop(i);
        }
        return nullptr;
    }

    /// Removes and returns the element at index; index must be in [0, Count).
    static Element QuickPop(int index) {
        auto& pool = Pool();
        Element element = std::move(pool[index]);
        pool.erase(pool.begin() + index);
        return element;
    }

    /// Destroys every parked element, calling onClear on each first (index 0 upward) when given.
    static void Clear(const OnElement& onClear = {}) {
        auto& pool = Pool();
        if (onClear) {
            for (std::size_t i = 0; i < pool.size(); ++i) onClear(*pool[i]);
        }
        pool.clear();
    }

    /// Calls onForEach on every parked element, from the last index down to 0 (absent → nothing).
    static void ForEach(const OnElement& onForEach) {
        if (!onForEach) return;
        auto& pool = Pool();
        for (int i = static_cast<int>(pool.size()) - 1; i >= 0; --i) onForEach(*pool[i]);
    }

private:
    struct Storage {
        std::vector<Element> elements;
        Storage() {
            // Engine objects belong to the engine's lifetime management, not to a pool; the pool
            // still works, but the misuse is reported once per type.
            if constexpr (Quarn_IsEngineObject<T>) {
                engine::Log::error("Attempting to use " + TypeName() + " with Quarn_ClassPool.");
            }
        }
    };

    static std::vector<Element>& Pool() {
        static Storage storage;
        return storage.elements;
    }

    static std::string TypeName() {
        const char* raw = typeid(T).name();
        int status = 0;
        char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
        std::string name = (status == 0 && demangled != nullptr) ? demangled : raw;
        std::free(demangled);
        return name;
    }
};
