#pragma once
// The material resource store: materials by name, from "materials/<name>.json" in the asset
// folders, loaded once and kept by the asset store. Two built-in materials exist also without a
// file: "Sprites-Default" (shader "Sprites/Default") and "Sprites-Default (Quarnworks)" (shader
// "Sprites/Alpha Mask", the alpha-masked sprite material).
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Material.h"

namespace engine {

class Materials {
public:
    static constexpr const char* kSpriteDefault = "Sprites-Default";
    static constexpr const char* kAlphaMask = "Sprites-Default (Quarnworks)";

    /// The material of that name; nullptr (logged once) when there is none.
    static Material* find(std::string_view name);
    static Material* spriteDefault() { return find(kSpriteDefault); }
    static Material* alphaMask() { return find(kAlphaMask); }
    /// The asset path a material name is loaded from.
    static std::string pathFor(std::string_view name);

    /// The asset store's loader for Material (a file, else a built-in of the file's name).
    static std::unique_ptr<Material> load(const std::string& assetPath);
};

}  // namespace engine
