#pragma once
// The home scene: loads the stored gold total and leads to the mode scene.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/data/TypeRegistry.h"

class VantorHomeController : public engine::Component {
public:
    static void describe(engine::TypeBuilder<VantorHomeController>& t);

    void GoChoosePlay();
    /// The stored gold total (also kept in Setting::Gold).
    std::int32_t LoadGold();

protected:
    void OnCreated() override;
};
