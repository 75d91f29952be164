#pragma once
// Base of assets: textures, sprites, materials, sounds, templates. Assets loaded from files are
// kept by the asset store under their path; assets made at run time belong to whoever made them
// (through the store) and are freed when destroyed.
#include <string>

#include "engine/core/EngineObject.h"

namespace engine {

class Asset : public EngineObject {
public:
    /// Path inside assets/ this asset was loaded from ("" for one made at run time).
    const std::string& path() const { return path_; }
    void setPath(std::string p) { path_ = std::move(p); }

private:
    std::string path_;
};

}  // namespace engine
