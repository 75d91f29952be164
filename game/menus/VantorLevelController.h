#pragma once
// The level scene: the computer opponent's level 1-3, then the map scene.
#include "engine/core/Component.h"
#include "engine/data/TypeRegistry.h"

class VantorLevelController : public engine::Component {
public:
    static void describe(engine::TypeBuilder<VantorLevelController>& t);

    void LoadSceneChooseMapAndNumberPlayer(int level);
    void ButtonBack();
};
