#pragma once
// The game-over panel: the winner's banner; after a won single-player match one to three medals,
// the same number of gold pieces credited and the unlock string rewritten from the new total.
// A press leaves for the home scene.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Sprite.h"

class VantorUIManager;
class VantorGameController;

class GameOverController : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> imgTeam;   ///< [0] green banner, [1] blue (saved)
    std::vector<engine::Ref<engine::SceneObject>> imgMedal;  ///< three medal images (saved)
    std::vector<engine::Ref<engine::Sprite>> spriteMedal;    ///< [0] won, [1] missed (saved)

    static void describe(engine::TypeBuilder<GameOverController>& t);

    /// Fills the panel: 0 green won, 1 blue won.
    void SetPopup(int _Team);
    /// Medals for survivors and the team size: survivors + min(n, 3) - n, at least 1.
    static int MedalCount(int survivors, int numberPlayer);

protected:
    /// A tap, Enter, Space, Esc or controller A, B or Start (after the frame it showed) goes home.
    void OnTick() override;

private:
    engine::Ref<VantorUIManager> uiManager;
    engine::Ref<VantorGameController> gameControler;
    long long shownFrame_ = -1;  // the press that ended the match does not also close the panel
};
