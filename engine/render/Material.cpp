/*
 * Keeps a shader pointer that is never null and a block of values set by name; reads of numbers
 * and colours try the block first and the shader's declared default second. Run-time materials are
 * handed to AssetStore::adopt, while fromJson gives ownership to its caller. fromJson settles the
 * shader before the properties, because the shader's declarations decide how each value is read.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/data/AssetStore.h"
#include "engine/data/FieldCodec.h"

namespace engine {

// Replacing nullptr here, and ignoring it in setShader, lets the other methods dereference shader_
// without a check.
Material::Material(const Shader* shader) : shader_(shader ? shader : &Shader::spriteDefault()) {}

Material* Material::create(std::string name, const Shader* shader) {
    auto m = std::make_unique<Material>(shader);
    m->setName(std::move(name));
    return AssetStore::adopt(std::move(m));
}

Material* Material::createCopy(const Material& source) {
    auto m = std::make_unique<Material>(source.shader_);
    m->setName(source.name());
    m->values_ = source.values_;
    return AssetStore::adopt(std::move(m));
}

void Material::setShader(const Shader* shader) {
    if (shader) shader_ = shader;
}

bool Material::hasProperty(std::string_view name) const { return shader_->hasProperty(name) || values_.has(name); }

// A float lives in the x component of the same four-part value getVector returns, so a property
// set to the vector (2, 0, 0, 1) reads as 2 here.
float Material::getFloat(std::string_view name) const {
    if (const auto* e = values_.find(name)) return e->value.x;
    if (const auto* p = shader_->property(name)) return p->defaultValue.x;
    return 0.0f;
}

Vec4 Material::getVector(std::string_view name) const {
    if (const auto* e = values_.find(name)) return e->value;
    if (const auto* p = shader_->property(name)) return p->defaultValue;
    return Vec4(0.0f);
}

// Uses the vector lookup, so a name neither set nor declared gives zero in all four components,
// alpha included.
Color Material::getColor(std::string_view name) const {
    const Vec4 v = getVector(name);
    return {v.x, v.y, v.z, v.w};
}

std::unique_ptr<Material> Material::fromJson(const nlohmann::json& doc, const std::string& label) {
    if (!doc.is_object()) {
        Log::error(label + ": a material must be a JSON object");
        return nullptr;
    }
    // Starting from the default shader keeps a missing "shader" key silent; an unknown name or a
    // value that is not text warns and carries on with the default.
    const Shader* shader = &Shader::spriteDefault();
    if (auto it = doc.find("shader"); it != doc.end()) {
        const Shader* s = it->is_string() ? Shader::find(it->get<std::string>()) : nullptr;
        if (s) shader = s;
        else Log::warning(label + ": unknown shader " + it->dump() + "; using Sprites/Default");
    }
    auto m = std::make_unique<Material>(shader);
    auto props = doc.find("properties");
    if (props == doc.end()) return m;
    if (!props->is_object()) {
        Log::warning(label + ": \"properties\" must be an object");
        return m;
    }
    ReadContext ctx;
    ctx.file = label;
    for (auto it = props->begin(); it != props->end(); ++it) {
        const std::string& name = it.key();
        const nlohmann::json& v = it.value();
        const ShaderProperty* declared = shader->property(name);
        // For undeclared names, 2 becomes a Float, "#FF0000" a Color and "sprites/hole.svg" a
        // Texture. Null, booleans and objects also fall through to Texture, where null is accepted
        // and the other two are reported.
        PropertyKind kind;
        if (declared) kind = declared->kind;
        else if (v.is_number()) kind = PropertyKind::Float;
        else if (v.is_array()) kind = PropertyKind::Vector;
        else if (v.is_string() && !v.get<std::string>().empty() && v.get<std::string>()[0] == '#') kind = PropertyKind::Color;
        else kind = PropertyKind::Texture;
        ctx.where = name;
        switch (kind) {
            case PropertyKind::Float:
                if (v.is_number()) m->setFloat(name, v.get<float>());
                else ctx.problem("expected a number");
                break;
            case PropertyKind::Vector: {
                Vec4 vec(0.0f);
                // When the read fails nothing is set, so the shader's default for this name still
                // applies.
                if (FieldCodec<Vec4>::read(vec, v, ctx)) m->setVector(name, vec);
                break;
            }
            case PropertyKind::Color: {
                Color c;
                if (FieldCodec<Color>::read(c, v, ctx)) m->setColor(name, c);
                break;
            }
            case PropertyKind::Texture:
                if (v.is_null()) {
                    m->setTexture(name, nullptr);
                } else if (v.is_string()) {
                    Ref<Texture> t = AssetStore::load<Texture>(v.get<std::string>());
                    // A missing texture is reported but does not stop the load; setTexture still
                    // runs, as it does for an explicit null.
                    if (!t) ctx.problem("texture '" + v.get<std::string>() + "' is missing");
                    m->setTexture(name, t.get());
                } else {
                    ctx.problem("expected a texture path");
                }
                break;
        }
    }
    return m;
}

}  // namespace engine
