#pragma once
// Named shader values (floats, vectors, colours, textures) handed to a draw. Materials keep their
// property values in one; each renderer keeps its own per-object block, a copy taken when the block
// is applied, so one block can be refilled and applied to object after object.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

namespace engine {

class PropertyBlock {
public:
    struct Entry {
        std::string name;
        PropertyKind kind = PropertyKind::Float;
        Vec4 value{0.0f};        ///< float in .x; vector and colour in all four
        Ref<Texture> texture;    ///< for textures (reads as empty once the texture is gone)
        bool operator==(const Entry& o) const {
            return name == o.name && kind == o.kind && value == o.value && texture == o.texture;
        }
    };

    void clear() { entries_.clear(); }
    bool isEmpty() const { return entries_.empty(); }

    /// Setting a name again replaces its value (and kind).
    void setFloat(std::string_view name, float value);
    void setVector(std::string_view name, const Vec4& value);
    void setColor(std::string_view name, const Color& value);
    void setTexture(std::string_view name, Texture* texture);

    bool has(std::string_view name) const { return find(name) != nullptr; }
    /// Values by name: 0 / zero vector / clear / nullptr when absent or of another kind.
    float getFloat(std::string_view name) const;
    Vec4 getVector(std::string_view name) const;
    Color getColor(std::string_view name) const;
    Texture* getTexture(std::string_view name) const;
    const Entry* find(std::string_view name) const;

    const std::vector<Entry>& entries() const { return entries_; }
    bool operator==(const PropertyBlock& o) const { return entries_ == o.entries_; }

private:
    Entry& slot(std::string_view name, PropertyKind kind);
    std::vector<Entry> entries_;
};

}  // namespace engine
