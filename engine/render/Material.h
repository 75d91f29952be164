#pragma once
// A material: a shader and values for its properties (textures, floats, vectors, colours by name).
// Renderers share materials; per-object values go into property blocks instead. Loaded from
// "materials/<name>.json" (see Materials):
//
//   {"shader": "Sprites/Alpha Mask",
//    "properties": {"_Color": [1, 1, 1, 1], "_Sharpness": 2, "_AlphaScale": [1, 1, 0, 0],
//                   "_AlphaTex": "sprites/hole.svg?format=alpha"}}
//
// A property's kind is the one its shader declares; undeclared ones take theirs from the value
// (number: float, list: vector, "#RRGGBB[AA]": colour, other text: texture path).
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/data/Asset.h"
#include "engine/render/PropertyBlock.h"
#include "engine/render/Shader.h"

namespace engine {

class Material final : public Asset {
public:
    /// A material of the given shader (nullptr: "Sprites/Default").
    explicit Material(const Shader* shader = nullptr);

    /// A run-time material owned by the asset store (freed when destroyed).
    static Material* create(std::string name, const Shader* shader = nullptr);
    /// A run-time copy of another material (shader and values), owned by the asset store.
    static Material* createCopy(const Material& source);
    /// Reads the JSON form above; logs problems under `label` and keeps what it understood.
    static std::unique_ptr<Material> fromJson(const nlohmann::json& doc, const std::string& label);

    const Shader& shader() const { return *shader_; }
    /// nullptr keeps the current shader.
    void setShader(const Shader* shader);

    /// True when the shader declares the property or a value has been set for it.
    bool hasProperty(std::string_view name) const;

    void setFloat(std::string_view name, float value) { values_.setFloat(name, value); }
    void setVector(std::string_view name, const Vec4& value) { values_.setVector(name, value); }
    void setColor(std::string_view name, const Color& value) { values_.setColor(name, value); }
    void setTexture(std::string_view name, Texture* texture) { values_.setTexture(name, texture); }
    /// The value set, else the shader's default, else 0 / zero / nullptr.
    float getFloat(std::string_view name) const;
    Vec4 getVector(std::string_view name) const;
    Color getColor(std::string_view name) const;
    Texture* getTexture(std::string_view name) const { return values_.getTexture(name); }

    /// The values set on this material (shader defaults not included).
    const PropertyBlock& values() const { return values_; }

private:
    const Shader* shader_;
    PropertyBlock values_;
};

}  // namespace engine
