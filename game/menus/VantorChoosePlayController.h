#pragma once
// The mode scene: single player (through the level scene), two players, the weapon scene, back.
#include "engine/core/Component.h"
#include "engine/data/TypeRegistry.h"

class VantorChoosePlayController : public engine::Component {
public:
    static void describe(engine::TypeBuilder<VantorChoosePlayController>& t);

    void ButtonSingle();
    void ButtonSeat();
    void ButtonWeapon();
    void ButtonBack();
};
