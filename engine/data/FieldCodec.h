/*
 * Picks a codec at compile time from a field's C++ type; write turns the field into JSON, read
 * fills it from JSON, and copy fills the same field of a clone. Composite codecs lean on the codec
 * of what they hold: a list goes through its elements and a record walks a table built from its
 * describe function, so a list of records with references works by recursion. Problems go to the
 * ReadContext and read returns false, so loading can carry on with the next field. Object
 * references need the context's id and copy maps filled beforehand.
 */
#pragma once
// How each kind of field is read from a data file, written to one and copied into a clone.
// Kinds: bool, integers, floats, strings, enums (as integers), 2D/3D/4D vectors, quaternions,
// colours, layer masks, byte arrays (base64 text), lists, nested records, and references to
// scene objects, components (by id within the file) and assets (by path inside assets/).
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Asset.h"
#include "engine/data/FieldContext.h"

namespace engine {

class SceneObject;
class Component;

// Enable is there for the specializations below that switch on by a type test; users name only T
// and leave it void.
template <class T, class Enable = void>
struct FieldCodec;  // unsupported field kinds fail to compile here

/// Nested records (plain structs saved inside a component) declare
///   static void describe(engine::RecordBuilder<S>&);
template <class S>
class RecordBuilder;

// Types derived from Component are kept out even if they have a describe function, so a component
// is never saved inline as a nested record.
template <class S>
concept DescribedRecord = requires(RecordBuilder<S>& b) { S::describe(b); } && !std::is_base_of_v<Component, S>;

// Base for codecs whose values can be cloned by assignment. A type that holds references to scene
// objects must not use it, or its clone would keep pointing at the source's objects.
template <class T>
struct PlainCodec {
    // Tells the list codec whether elements must be copied one by one or can be assigned as a
    // whole.
    static constexpr bool isReference = false;
    static void copy(T& d, const T& s, const CopyContext&) { d = s; }
};

template <>
struct FieldCodec<bool> : PlainCodec<bool> {
    static Json write(const bool& v, const WriteContext&) { return v; }
    static bool read(bool& v, const Json& j, ReadContext& ctx) {
        if (j.is_boolean()) { v = j.get<bool>(); return true; }
        // Integers count too: 0 reads as false and 2 as true, while 1.0 is refused.
        if (j.is_number_integer()) { v = j.get<long long>() != 0; return true; }
        ctx.problem("expected true or false");
        return false;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : PlainCodec<T> {
    static Json write(const T& v, const WriteContext&) { return v; }
    static bool read(T& v, const Json& j, ReadContext& ctx) {
        if (j.is_number_integer() || j.is_number_unsigned()) { v = j.get<T>(); return true; }
        if (j.is_number_float()) {
            const double d = j.get<double>();
            // A float passes only if going to long long and back leaves it equal: 3.0 is stored as
            // 3, while 3.5 comes back as 3.0 and is refused.
            if (d == static_cast<double>(static_cast<long long>(d))) { v = static_cast<T>(d); return true; }
        }
        ctx.problem("expected an integer");
        return false;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCodec<T> {
    static Json write(const T& v, const WriteContext&) { return v; }
    static bool read(T& v, const Json& j, ReadContext& ctx) {
        if (j.is_number()) { v = j.get<T>(); return true; }
        ctx.problem("expected a number");
        return false;
    }
};

template <>
struct FieldCodec<std::string> : PlainCodec<std::string> {
    static Json write(const std::string& v, const WriteContext&) { return v; }
    static bool read(std::string& v, const Json& j, ReadContext& ctx) {
        if (j.is_string()) { v = j.get<std::string>(); return true; }
        ctx.problem("expected text");
        return false;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> : PlainCodec<T> {
    using U = std::underlying_type_t<T>;
    static Json write(const T& v, const WriteContext&) { return static_cast<long long>(v); }
    static bool read(T& v, const Json& j, ReadContext& ctx) {
        // Stricter than the integer codec: a whole float such as 2.0 is refused.
        if (j.is_number_integer()) { v = static_cast<T>(j.get<long long>()); return true; }
        ctx.problem("expected an integer for an enumeration");
        return false;
    }
};

namespace detail {
bool readFloats(const Json& j, float* out, int n, ReadContext& ctx);
}

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> : PlainCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static Json write(const V& v, const WriteContext&) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
    // The numbers land in a local buffer with room for four components, so v keeps its old value
    // when readFloats fails.
    static bool read(V& v, const Json& j, ReadContext& ctx) {
        float f[4] = {0, 0, 0, 0};
        if (!detail::readFloats(j, f, N, ctx)) return false;
        for (int i = 0; i < N; ++i) v[i] = f[i];
        return true;
    }
};

template <>
struct FieldCodec<Quat> : PlainCodec<Quat> {
    /// Written as Euler degrees [x, y, z]; read from that or from a single Z angle.
    static Json write(const Quat& q, const WriteContext&);
    static bool read(Quat& q, const Json& j, ReadContext& ctx);
};

template <>
struct FieldCodec<Color> : PlainCodec<Color> {
    /// [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    static Json write(const Color& c, const WriteContext&);
    static bool read(Color& c, const Json& j, ReadContext& ctx);
};

template <>
struct FieldCodec<LayerMask> : PlainCodec<LayerMask> {
    // The value is a signed 32-bit integer, so a mask with all bits set is written as -1.
    static Json write(const LayerMask& m, const WriteContext&) { return m.value; }
    static bool read(LayerMask& m, const Json& j, ReadContext& ctx) {
        return FieldCodec<std::int32_t>::read(m.value, j, ctx);
    }
};

/// Byte arrays are base64 text.
template <>
struct FieldCodec<std::vector<std::uint8_t>> : PlainCodec<std::vector<std::uint8_t>> {
    static Json write(const std::vector<std::uint8_t>& v, const WriteContext&);
    static bool read(std::vector<std::uint8_t>& v, const Json& j, ReadContext& ctx);
};

template <class T>
struct FieldCodec<std::vector<T>, std::enable_if_t<!std::is_same_v<T, std::uint8_t>>> {
    // Passed up from the element type, so a list of lists of object references is also copied
    // element by element.
    static constexpr bool isReference = FieldCodec<T>::isReference;
    static Json write(const std::vector<T>& v, const WriteContext& ctx) {
        Json a = Json::array();
        for (const T& e : v) a.push_back(FieldCodec<T>::write(e, ctx));
        return a;
    }
    static bool read(std::vector<T>& v, const Json& j, ReadContext& ctx) {
        if (!j.is_array()) {
            ctx.problem("expected a list");
            return false;
        }
        // A bad element costs only itself: when [1, "x", 3] is read as integers, the middle one
        // stays 0, the list still gets three entries and the result is false.
        std::vector<T> out(j.size());
        bool ok = true;
        // The read stands before ok because && would otherwise skip the elements after the first
        // failure.
        for (size_t i = 0; i < j.size(); ++i) ok = FieldCodec<T>::read(out[i], j[i], ctx) && ok;
        v = std::move(out);
        return ok;
    }
    static void copy(std::vector<T>& d, const std::vector<T>& s, const CopyContext& ctx) {
        // Elements that may hold object references go through their codec to be remapped; plain
        // assignment would leave the clone pointing into the source hierarchy.
        if constexpr (FieldCodec<T>::isReference || DescribedRecord<T>) {
            d.resize(s.size());
            for (size_t i = 0; i < s.size(); ++i) FieldCodec<T>::copy(d[i], s[i], ctx);
        } else {
            d = s;
        }
    }
};

// ---- references ----

/// A reference to a scene object or a component: the "id" of the target within the same file, or
/// null. In clones, targets inside the copied hierarchy are replaced by their copies.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<!std::is_base_of_v<Asset, T>>> {
    static constexpr bool isReference = true;
    static Json write(const Ref<T>& r, const WriteContext& ctx) {
        // idOf gives -1 both for null and for a target outside the written set, so either is saved
        // as null.
        const std::int64_t id = ctx.idOf(r.get());
        return id < 0 ? Json(nullptr) : Json(id);
    }
    static bool read(Ref<T>& r, const Json& j, ReadContext& ctx) {
        if (j.is_null()) { r.reset(); return true; }
        if (!j.is_number_integer()) {
            ctx.problem("expected an object id or null");
            return false;
        }
        // The id map must be complete by now, since a target may stand later in the file than the
        // reference to it.
        EngineObject* o = ctx.resolve(j.get<std::int64_t>());
        // An unknown id resolves to null and a wrong type casts to null, so one test covers both.
        T* t = dynamic_cast<T*>(o);
        if (!t) {
            ctx.problem("id " + std::to_string(j.get<std::int64_t>()) + " names no object of the expected type");
            r.reset();
            return false;
        }
        r = Ref<T>(t);
        return true;
    }
    static void copy(Ref<T>& d, const Ref<T>& s, const CopyContext& ctx) {
        // remap returns an EngineObject, so the cast brings it back to T; a null reference stays
        // null.
        d = Ref<T>(dynamic_cast<T*>(ctx.remap(s.get())));
    }
};

/// A reference to an asset: its path inside assets/ (e.g. "sprites/stamp.png"), or null.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    // False although this is a Ref: a clone shares the asset with its source, so nothing is
    // remapped.
    static constexpr bool isReference = false;
    static Json write(const Ref<T>& r, const WriteContext&) {
        // An asset without a path has nothing a file could name, so it is saved as null.
        if (!r || r->path().empty()) return nullptr;
        return r->path();
    }
    static bool read(Ref<T>& r, const Json& j, ReadContext& ctx) {
        if (j.is_null()) { r.reset(); return true; }
        if (!j.is_string()) {
            ctx.problem("expected an asset path or null");
            return false;
        }
        // Without a loader the field is cleared and the read fails with no logged problem; calling
        // an empty std::function would throw.
        if (!ctx.loadAsset) { r.reset(); return false; }
        Asset* a = ctx.loadAsset(typeid(T), j.get<std::string>());
        T* t = dynamic_cast<T*>(a);
        if (!t) {
            ctx.problem("asset '" + j.get<std::string>() + "' is missing or not of the expected kind");
            r.reset();
            return false;
        }
        r = Ref<T>(t);
        return true;
    }
    static void copy(Ref<T>& d, const Ref<T>& s, const CopyContext&) { d = s; }
};

// ---- nested records ----

template <class S>
class RecordBuilder {
public:
    // The codec operations of one member, with its type hidden behind std::function so that
    // members of different types fit in one table.
    struct Field {
        std::string name;
        std::function<Json(const S&, const WriteContext&)> write;
        std::function<bool(S&, const Json&, ReadContext&)> read;
        std::function<void(S&, const S&, const CopyContext&)> copy;
    };
    // Returns the builder so that calls can be chained. The lambdas keep only the member pointer
    // and no object, so one table serves all instances of S.
    template <class M>
    RecordBuilder& field(std::string name, M S::*member) {
        fields.push_back(Field{
            std::move(name),
            [member](const S& s, const WriteContext& c) { return FieldCodec<M>::write(s.*member, c); },
            [member](S& s, const Json& j, ReadContext& c) { return FieldCodec<M>::read(s.*member, j, c); },
            [member](S& d, const S& s, const CopyContext& c) { FieldCodec<M>::copy(d.*member, s.*member, c); }});
        return *this;
    }
    std::vector<Field> fields;

    // Built on the first call and then kept, so describe runs once per record type. Fields stay in
    // the order in which describe adds them.
    static const std::vector<Field>& table() {
        static const std::vector<Field> t = [] {
            RecordBuilder b;
            S::describe(b);
            return b.fields;
        }();
        return t;
    }
};

template <DescribedRecord S>
struct FieldCodec<S> {
    static constexpr bool isReference = true;  // conservatively remapped field by field
    static Json write(const S& s, const WriteContext& ctx) {
        Json o = Json::object();
        for (const auto& f : RecordBuilder<S>::table()) o[f.name] = f.write(s, ctx);
        return o;
    }
    // Absent keys leave their members as they were, so defaults survive a shorter record. A bad
    // field or an unknown key makes the result false, but the other fields are still read.
    static bool read(S& s, const Json& j, ReadContext& ctx) {
        if (!j.is_object()) {
            ctx.problem("expected a record");
            return false;
        }
        bool ok = true;
        const std::string outer = ctx.where;
        for (const auto& f : RecordBuilder<S>::table()) {
            auto it = j.find(f.name);
            if (it == j.end()) continue;
            // With outer "A/B.stats" and a field "speed", problems are logged under
            // "A/B.stats.speed". Outer is put back after the loop so that later messages don't
            // carry this field's name.
            ctx.where = outer + "." + f.name;
            ok = f.read(s, *it, ctx) && ok;
        }
        ctx.where = outer;
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const auto& f : RecordBuilder<S>::table()) known = known || f.name == it.key();
            if (!known) {
                ctx.problem("unknown field '" + it.key() + "'");
                ok = false;
            }
        }
        return ok;
    }
    // A member that describe does not list is not copied; d keeps the value it had.
    static void copy(S& d, const S& s, const CopyContext& ctx) {
        for (const auto& f : RecordBuilder<S>::table()) f.copy(d, s, ctx);
    }
};

}  // namespace engine
