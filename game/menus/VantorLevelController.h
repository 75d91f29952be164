#pragma once
// The level scene: the computer opponent's level 1-3, then the map scene.
#include "engine/core/Component.h"
#include "engine/data/TypeRegistry.h"

class VantorLevelController : public engine::Component {
public:
    static constexpr int MinLevel = 1;
    static constexpr int MaxLevel = 3;

    static void describe(engine::TypeBuilder<VantorLevelController>& t);

    /// Button: Setting::Level = level (a level outside 1-3 is logged and clamped), loads
    /// "ChooseMapAndPlayerScene".
    void LoadSceneChooseMapAndNumberPlayer(int level);
    /// Button: loads "ChoosePlay".
    void ButtonBack();

protected:
    void OnStart() override;
};
