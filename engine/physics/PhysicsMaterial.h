#pragma once
// A physics material: surface friction and bounciness shared by colliders. Colliders either
// reference one of these assets or carry their own values.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/data/Asset.h"
#include "engine/data/FieldCodec.h"

namespace engine {

class PhysicsMaterial final : public Asset {
public:
    /// Plain surface values, also saved inside colliders that use no shared material.
    struct Values {
        float Friction = 0.4f;    ///< Coulomb friction, 0 or more
        float Bounciness = 0.0f;  ///< restitution, 0 (none) to 1 (elastic)
        static void describe(RecordBuilder<Values>& r) {
            r.field("Friction", &Values::Friction);
            r.field("Bounciness", &Values::Bounciness);
        }
        bool operator==(const Values&) const = default;
    };

    PhysicsMaterial() = default;
    explicit PhysicsMaterial(Values v) { set(v); }
    ~PhysicsMaterial() override { ++changes_; }

    const Values& values() const { return values_; }
    float friction() const { return values_.Friction; }
    float bounciness() const { return values_.Bounciness; }
    /// Negative values are clamped to 0 (bounciness also to at most 1); non-finite ones become 0
    /// (logged).
    void set(Values v);
    void setFriction(float f) { set({f, values_.Bounciness}); }
    void setBounciness(float b) { set({values_.Friction, b}); }
    /// Grows on every change of this material.
    std::uint32_t version() const { return version_; }
    /// Grows on every change or destruction of any material: worlds refresh fixtures' surface
    /// values only when it moved.
    static std::uint32_t changes() { return changes_; }

    /// Clamps values into their valid ranges.
    static Values sanitized(Values v);
    /// Reads {"Friction": f, "Bounciness": b} from an asset file; nullptr (logged) when unreadable.
    static std::unique_ptr<PhysicsMaterial> load(const std::string& path);

private:
    Values values_;
    std::uint32_t version_ = 0;
    static inline std::uint32_t changes_ = 0;
};

}  // namespace engine
