#pragma once
// The map-and-players scene: pages through the six maps (open or locked by gold) and after them
// the player's own maps (always open), cycles the characters per team 1-5, and starts the match on
// an open map.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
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
    /// Characters per team: 1 to MaxPlayers.
    static constexpr std::int32_t MaxPlayers = 5;

    engine::Ref<engine::UiImage> imageMap;                  ///< the map preview (saved)
    std::vector<engine::Ref<engine::Sprite>> listSpriteMap; ///< 0-5 open, 6-10 locked maps 1-5 (saved)
    std::int32_t numPlayer = 3;                             ///< characters per team being chosen
    std::int32_t indexMap = 0;                              ///< map shown
    std::int32_t indexMapMax = 1;                           ///< maps 0 to indexMapMax-1 are open
    engine::Ref<engine::UiText> valueCoin;        ///< tag "ValueCoin" (saved or found)
    engine::Ref<engine::UiText> valueNumber;      ///< tag "ValueNumber" (saved or found)
    engine::Ref<engine::UiText> valueUnlockMap;   ///< tag "ValueMapUnlock" (found)
    engine::Ref<engine::UiText> mapName;          ///< tag "MapName" (saved or found)
    engine::Ref<engine::SceneObject> mapUnlockInfo; ///< the unlock box of a locked map (saved)
    /// The start button's picture, greyed while the shown map is locked (saved; may be empty).
    engine::Ref<engine::UiImage> startImage;
    /// Colour of startImage on a locked map (saved).
    engine::Color lockedStartColor{0.62f, 0.6f, 0.66f, 1.0f};

    static void describe(engine::TypeBuilder<VantorChooseMapAndPlayerController>& t);

    /// Button: shows the next map (after the last user map, or 5 without any, comes 0).
    void NextMap();
    /// Button: shows the previous map (before 0 comes the last one).
    void PreviosMap();
    /// Button: one more character per team (after 5 comes 1).
    void NextPlayer();
    /// Button: one fewer character per team (before 1 comes 5).
    void PreviosPlayer();
    /// Button: on an open map stores the map and team size in Setting and loads "GamePlayScene";
    /// on a locked map does nothing but the click sound.
    void StartGame();
    /// Button: "LevelScene" in single-player mode (Setting::TypeGame 0), else "ChoosePlay".
    void ButtonBack();
    /// Open maps for a gold total (maps 0 to n-1 are open).
    static int OpenMapsForGold(std::int32_t gold);
    /// indexMapMax from Setting::Gold.
    void LoadDataMap();
    /// Name of the shown map, the unlock box with its gold text when the map is locked, and the
    /// start button greyed then.
    void SetMapInfo();
    /// True when the shown map is open (user maps always are).
    bool ShownMapOpen() const { return indexMap < indexMapMax || indexMap >= MapCount; }
    /// Maps paged through: the built-in ones and the user maps found when the scene started.
    int TotalMaps() const { return MapCount + userMapCount_; }
    /// Name of map `index` (built-in or user map); "" when there is none.
    std::string NameOfMap(int index) const;

protected:
    /// Finds the texts by tag, shows the gold, hides the unlock box, reads the open maps, and shows
    /// map indexMap and numPlayer.
    void OnStart() override;

private:
    void ShowMap();
    void ShowNumber();

    int userMapCount_ = 0;
    bool scenePreserveAspect_ = false;  // the preview's own setting, kept for the built-in maps
};
