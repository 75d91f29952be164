/*
 * Holds the GLSL of the built-in shaders and builds each one on first use as a function-local
 * static, so pointers to them stay valid while the program runs. They share one vertex stage and
 * differ in the fragment stage and property list. The property names match the uniforms declared
 * in the fragment source, so a rename has to be made in both places.
 */
#include "engine/render/Shader.h"

namespace engine {

namespace {

// Shared by the built-in shaders: positions are already in world (or screen) space.
const char* kVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// GLSL ES has no default float precision in fragment shaders, so the precision line is required
// there; desktop GLSL accepts it without effect.
const char* kSpriteFragment = R"(
precision highp float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, v_uv) * v_color * _Color;
}
)";

// A scale of 2 with an offset of 0.25 lays the mask over uv 0.25 to 0.75. The step product is 1
// only inside that area; without it the clamped edge texels would stretch across the rest of the
// sprite. With sharpness 4, a mask value of 0.6 becomes 0.9 and values up to 0.375 become 0.
const char* kMaskFragment = R"(
precision highp float;
uniform sampler2D _MainTex;
uniform sampler2D _AlphaTex;
uniform vec4 _Color;
uniform vec4 _AlphaScale;
uniform vec4 _AlphaOffset;
uniform float _Sharpness;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, v_uv) * v_color * _Color;
    vec2 m = (v_uv - _AlphaOffset.xy) * _AlphaScale.xy;
    float inside = step(0.0, m.x) * step(m.x, 1.0) * step(0.0, m.y) * step(m.y, 1.0);
    float a = texture(_AlphaTex, m).a;
    a = clamp((a - 0.5) * _Sharpness + 0.5, 0.0, 1.0);
    c.a *= a * inside;
    fragColor = c;
}
)";

std::vector<ShaderProperty> spriteProperties() {
    return {{"_MainTex", PropertyKind::Texture, Vec4(1.0f)}, {"_Color", PropertyKind::Color, Vec4(1.0f)}};
}

}  // namespace

Shader::Shader(std::string name, std::vector<ShaderProperty> properties, std::string vertexSource,
               std::string fragmentSource)
    : name_(std::move(name)),
      properties_(std::move(properties)),
      vertex_(std::move(vertexSource)),
      fragment_(std::move(fragmentSource)) {}

// The pointer refers into this shader's own list and lives as long as the shader.
const ShaderProperty* Shader::property(std::string_view name) const {
    for (const ShaderProperty& p : properties_)
        if (p.name == name) return &p;
    return nullptr;
}

const Shader& Shader::spriteDefault() {
    static const Shader s("Sprites/Default", spriteProperties(), kVertex, kSpriteFragment);
    return s;
}

const Shader& Shader::alphaMask() {
    static const Shader s = [] {
        auto props = spriteProperties();
        // With these defaults a white mask covers the whole sprite unhardened, so the result
        // matches the default sprite shader.
        props.push_back({"_AlphaTex", PropertyKind::Texture, Vec4(1.0f)});
        props.push_back({"_AlphaScale", PropertyKind::Vector, Vec4(1, 1, 0, 0)});
        props.push_back({"_AlphaOffset", PropertyKind::Vector, Vec4(0.0f)});
        props.push_back({"_Sharpness", PropertyKind::Float, Vec4(1, 0, 0, 0)});
        return Shader("Sprites/Alpha Mask", std::move(props), kVertex, kMaskFragment);
    }();
    return s;
}

const Shader* Shader::find(std::string_view name) {
    if (name == spriteDefault().name()) return &spriteDefault();
    if (name == alphaMask().name()) return &alphaMask();
    return nullptr;
}

}  // namespace engine
