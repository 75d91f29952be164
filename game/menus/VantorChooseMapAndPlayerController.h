#pragma once
// The map-and-players scene: pages through the six maps (open or locked by gold), cycles the
// characters per team 1-5, and starts the match on an open map.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

class VantorChooseMapAndPlayerController : public engine::Component {
public:
    static constexpr int MapCount = 6;
    static constexpr std::array<std::string_view, MapCount> MapNames = {"Cream", "Cookie", "Cake",
                                                                        "Lollipop", "Donut", "Icecream"};
    static constexpr std::array<std::string_view, MapCount> UnlockTexts = {"", "x 3", " x 10", "x 30", "x 50", "x 70"};
    static constexpr std::array<std::int32_t, MapCount> OpenFromGold = {0, 3, 10, 30, 50, 70};

    engine::Ref<engine::UiImage> imageMap;                  ///< the map preview (saved)
    std::vector<engine::Ref<engine::Sprite>> listSpriteMap; ///< 0-5 open, 6-10 locked maps 1-5 (saved)
    std::int32_t numPlayer = 3;
    std::int32_t indexMap = 0;
    std::int32_t indexMapMax = 1;
    engine::Ref<engine::UiText> valueCoin;        ///< tag "ValueCoin" (saved or found)
    engine::Ref<engine::UiText> valueNumber;      ///< tag "ValueNumber" (saved or found)
    engine::Ref<engine::UiText> valueUnlockMap;   ///< tag "ValueMapUnlock" (found)
    engine::Ref<engine::UiText> mapName;          ///< tag "MapName" (saved or found)
    engine::Ref<engine::SceneObject> mapUnlockInfo; ///< the unlock box of a locked map (saved)

    static void describe(engine::TypeBuilder<VantorChooseMapAndPlayerController>& t);

    void NextMap();
    void PreviosMap();
    void NextPlayer();
    void PreviosPlayer();
    void StartGame();
    void ButtonBack();
    /// Open maps for a gold total (maps 0 to n-1 are open).
    static int OpenMapsForGold(std::int32_t gold);
    void LoadDataMap();
    void SetMapInfo();

protected:
    void OnStart() override;

private:
    void ShowMap();
};
