#pragma once
// A shader: a name, the properties it reads (with defaults used when neither the material nor the
// object's property block gives a value) and its GLSL sources. Sources are written to compile both
// as GLSL 3.30 core and as GLSL ES 3.00: the device puts the version line in front.
//
// Built-in shaders:
//   "Sprites/Default"     _MainTex (texture), _Color (colour, multiplies the vertex colour)
//   "Sprites/Alpha Mask"  as above, plus _AlphaTex (texture), _AlphaScale, _AlphaOffset (vectors)
//                         and _Sharpness (float). The mask is sampled at
//                         (uv - _AlphaOffset.xy) * _AlphaScale.xy; outside 0..1 the sprite is
//                         transparent. The mask value m is hardened around 0.5:
//                         clamp((m - 0.5) * _Sharpness + 0.5, 0, 1) (1 leaves it as it is), then
//                         multiplies the sprite's alpha.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace engine {

struct ShaderProperty {
    std::string name;
    PropertyKind kind = PropertyKind::Float;
    Vec4 defaultValue{0.0f};  ///< textures default to opaque white
};

class Shader {
public:
    Shader(std::string name, std::vector<ShaderProperty> properties, std::string vertexSource,
           std::string fragmentSource);

    const std::string& name() const { return name_; }
    const std::vector<ShaderProperty>& properties() const { return properties_; }
    const ShaderProperty* property(std::string_view name) const;
    bool hasProperty(std::string_view name) const { return property(name) != nullptr; }
    /// Sources without the version line.
    const std::string& vertexSource() const { return vertex_; }
    const std::string& fragmentSource() const { return fragment_; }

    /// A built-in shader by name; nullptr when unknown.
    static const Shader* find(std::string_view name);
    static const Shader& spriteDefault();
    static const Shader& alphaMask();

private:
    std::string name_;
    std::vector<ShaderProperty> properties_;
    std::string vertex_;
    std::string fragment_;
};

}  // namespace engine
