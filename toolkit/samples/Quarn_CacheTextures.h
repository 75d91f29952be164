#pragma once
// Reads one pixel of each listed texture when created, so that their readable copies are ready
// before play first needs them.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_CacheTextures : public engine::Component {
public:
    /// Textures to prepare; empty entries and empty textures are skipped. Created empty.
    std::vector<engine::Ref<engine::Texture>> ReadableTextures;

    static void describe(engine::TypeBuilder<Quarn_CacheTextures>& t);

protected:
    void OnCreated() override;
};
