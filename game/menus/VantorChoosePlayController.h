#pragma once
// The mode scene: single player (through the level scene), two players, the weapon scene, back.
#include "engine/core/Component.h"
#include "engine/data/TypeRegistry.h"

class VantorChoosePlayController : public engine::Component {
public:
    static void describe(engine::TypeBuilder<VantorChoosePlayController>& t);

    /// Button: Setting::TypeGame = 0, loads "LevelScene".
    void ButtonSingle();
    /// Button: Setting::TypeGame = 1, loads "ChooseMapAndPlayerScene".
    void ButtonSeat();
    /// Button: loads "WeaponScene" and logs "Load scene Armory".
    void ButtonWeapon();
    /// Button: loads "HomeScene".
    void ButtonBack();

protected:
    void OnStart() override;
};
