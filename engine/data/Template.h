#pragma once
// A template: an object hierarchy loaded from a data file, kept in the template scene (which never
// runs), from which copies are made in the running scene.
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Asset.h"

namespace engine {

class Template final : public Asset {
public:
    explicit Template(SceneObject* root = nullptr) : root_(root) {}
    ~Template() override;
    /// The hierarchy to copy (never ticks). nullptr when the file held nothing loadable.
    SceneObject* root() const { return root_.get(); }

private:
    Ref<SceneObject> root_;
};

}  // namespace engine
