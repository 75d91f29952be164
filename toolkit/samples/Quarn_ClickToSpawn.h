#pragma once
// Places a copy of a template at the world point under the primary pointer (plane z = 0) each
// time the required key goes down.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "engine/input/InputEvent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_ClickToSpawn : public engine::Component {
public:
    /// What is copied; nothing happens without it.
    engine::Ref<engine::Template> Template;
    /// The key whose press spawns (an SDL key code or a pointer pseudo-key). Default the primary pointer.
    engine::KeyCode Requires = engine::kKeyPointer;

    static void describe(engine::TypeBuilder<Quarn_ClickToSpawn>& t);

protected:
    void OnTick() override;
};
