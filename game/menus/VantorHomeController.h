#pragma once
// The home scene: loads the stored gold total when created, shows it, and leads to the mode scene.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/UiText.h"

class VantorHomeController : public engine::Component {
public:
    /// Text showing the gold total (scene data; may be empty).
    engine::Ref<engine::UiText> valueGold;

    static void describe(engine::TypeBuilder<VantorHomeController>& t);

    /// Button: logs "Chuyeen man hinh chon nguoi choi" and loads "ChoosePlay".
    void GoChoosePlay();
    /// The stored gold total (also kept in Setting::Gold).
    std::int32_t LoadGold();

protected:
    /// Setting::Gold = the stored gold total ("Gold.txt"), 0 when nothing is stored.
    void OnCreated() override;
    /// Shows the gold total and logs the scene as loaded.
    void OnStart() override;
};
