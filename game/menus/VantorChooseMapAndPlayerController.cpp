/*
 * Drives the choice of map and team size from one index and one count. OnStart turns the gold
 * total into the number of open built-in maps and scans for user maps, whose indexes follow the
 * built-in ones from 6 upward. The paging buttons change the index or the count and then redraw
 * through ShowMap or ShowNumber. ShowMap picks the picture and hands on to SetMapInfo for the
 * name, unlock box and start button. StartGame writes the choice to Setting, where it outlives
 * this scene.
 */
#include "game/menus/VantorChooseMapAndPlayerController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/match/Setting.h"
#include "game/match/UserMaps.h"
#include "game/menus/MenuScene.h"

namespace {

// The text tagged `tag` replaces the field; without one the field set in the scene stays.
void findText(const engine::Component& self, engine::Ref<engine::UiText>& field, std::string_view tag) {
    // A tagged object without a UiText counts as not found: the reference set in the scene is
    // kept, and the warning appears only when that is empty too.
    engine::SceneObject* o = self.scene().findObjectWithTag(tag);
    if (engine::UiText* text = o ? o->getComponent<engine::UiText>() : nullptr) {
        field = text;
        return;
    }
    if (!field)
        engine::Log::warning("VantorChooseMapAndPlayerController on '" + self.object().name() +
                             "': no text tagged \"" + std::string(tag) + "\"");
}

}  // namespace

void VantorChooseMapAndPlayerController::describe(engine::TypeBuilder<VantorChooseMapAndPlayerController>& t) {
    t.field("imageMap", &VantorChooseMapAndPlayerController::imageMap);
    t.field("listSpriteMap", &VantorChooseMapAndPlayerController::listSpriteMap);
    t.field("valueCoin", &VantorChooseMapAndPlayerController::valueCoin);
    t.field("valueNumber", &VantorChooseMapAndPlayerController::valueNumber);
    t.field("mapName", &VantorChooseMapAndPlayerController::mapName);
    t.field("mapUnlockInfo", &VantorChooseMapAndPlayerController::mapUnlockInfo);
    t.field("startImage", &VantorChooseMapAndPlayerController::startImage);
    t.field("lockedStartColor", &VantorChooseMapAndPlayerController::lockedStartColor);
    t.operation("NextMap", &VantorChooseMapAndPlayerController::NextMap);
    t.operation("PreviosMap", &VantorChooseMapAndPlayerController::PreviosMap);
    t.operation("NextPlayer", &VantorChooseMapAndPlayerController::NextPlayer);
    t.operation("PreviosPlayer", &VantorChooseMapAndPlayerController::PreviosPlayer);
    t.operation("StartGame", &VantorChooseMapAndPlayerController::StartGame);
    t.operation("ButtonBack", &VantorChooseMapAndPlayerController::ButtonBack);
}

// Counts thresholds from the bottom and stops at the first one not reached, which works because
// OpenFromGold ascends. Gold 12 passes 3 and 10 but not 30, so 3 maps are open (0 to 2). Zero or
// negative gold still gives 1, and the bound on open keeps the result at 6 or less.
int VantorChooseMapAndPlayerController::OpenMapsForGold(std::int32_t gold) {
    int open = 1;  // map 0 is never locked
    while (open < MapCount && gold >= OpenFromGold[open]) ++open;
    return open;
}

void VantorChooseMapAndPlayerController::OnStart() {
    findText(*this, valueCoin, "ValueCoin");
    findText(*this, valueNumber, "ValueNumber");
    findText(*this, mapName, "MapName");
    if (engine::UiText* coin = valueCoin.get()) coin->setText(std::to_string(Setting::Gold));
    if (engine::SceneObject* box = mapUnlockInfo.get()) box->setActive(false);
    LoadDataMap();
    engine::Log::info("Gold hien tai la " + std::to_string(Setting::Gold));
    engine::Log::info("Maps open: " + std::to_string(indexMapMax) + " of " + std::to_string(MapCount));
    // Scanned before ShowMap below, which limits this count to the list and takes the previews
    // from it.
    userMapCount_ = static_cast<int>(UserMaps::Scan().size());
    if (userMapCount_ > 0)
        engine::Log::info("User maps: " + std::to_string(userMapCount_) + " found in '" + UserMaps::Folder().string() + "'");
    // Must be read before the first ShowMap, since showing a user map overwrites the image's
    // preserveAspect.
    if (engine::UiImage* image = imageMap.get()) scenePreserveAspect_ = image->preserveAspect;
    // The scene's own picture and texts are replaced by the state they stand for, so that a scene
    // whose data disagree with the starting map or count cannot show one thing and start another.
    ShowMap();
    ShowNumber();
    MenuScene::Announce(*this);
}

void VantorChooseMapAndPlayerController::LoadDataMap() { indexMapMax = OpenMapsForGold(Setting::Gold); }

void VantorChooseMapAndPlayerController::NextMap() {
    MenuScene::Click();
    // Wraps over built-in and user maps together: with 2 user maps TotalMaps() is 8, so index 7 is
    // followed by 0.
    indexMap = indexMap >= TotalMaps() - 1 ? 0 : indexMap + 1;
    ShowMap();
}

void VantorChooseMapAndPlayerController::PreviosMap() {
    MenuScene::Click();
    indexMap = indexMap <= 0 ? TotalMaps() - 1 : indexMap - 1;
    ShowMap();
}

std::string VantorChooseMapAndPlayerController::NameOfMap(int index) const {
    if (index >= 0 && index < MapCount) return std::string(MapNames[static_cast<size_t>(index)]);
    // User maps are numbered after the 6 built-in ones, so index 7 becomes list entry 1.
    const int user = index - MapCount;
    const auto& list = UserMaps::List();
    return user >= 0 && user < static_cast<int>(list.size()) ? list[static_cast<size_t>(user)].name : std::string();
}

// Brings indexMap into range before drawing. A user map takes its preview from the scanned list
// and returns early; an index left past a shortened list falls through to the built-in branch,
// which warns and resets it to 0. Both paths end in SetMapInfo.
void VantorChooseMapAndPlayerController::ShowMap() {
    // Another scan since this scene started (a match's set-up) may have shortened the list.
    userMapCount_ = std::min(userMapCount_, UserMaps::Count());
    if (indexMap >= MapCount && indexMap < TotalMaps()) {
        const UserMaps::Entry& entry = UserMaps::List()[static_cast<size_t>(indexMap - MapCount)];
        if (engine::UiImage* image = imageMap.get()) {
            image->setSprite(entry.preview.get());
            image->preserveAspect = true;
        }
        SetMapInfo();
        return;
    }
    if (engine::UiImage* image = imageMap.get()) image->preserveAspect = scenePreserveAspect_;
    if (indexMap < 0 || indexMap >= MapCount) {
        engine::Log::warning("VantorChooseMapAndPlayerController: map " + std::to_string(indexMap) +
                             " does not exist, showing map 0");
        indexMap = 0;
    }
    // An open map m uses picture m, a locked one m + 5, because map 0 is never locked and has no
    // locked picture. Map 1 locked gives entry 6, map 5 locked gives entry 10.
    const int entry = ShownMapOpen() ? indexMap : indexMap + MapCount - 1;
    engine::Sprite* picture =
        entry < static_cast<int>(listSpriteMap.size()) ? listSpriteMap[static_cast<size_t>(entry)].get() : nullptr;
    // Without a picture the previous one stays on screen, while name and lock state are still
    // updated.
    if (!picture)
        engine::Log::warning("VantorChooseMapAndPlayerController on '" + object().name() + "': listSpriteMap entry " +
                             std::to_string(entry) + " is missing");
    else if (engine::UiImage* image = imageMap.get())
        image->setSprite(picture);
    SetMapInfo();
}

void VantorChooseMapAndPlayerController::SetMapInfo() {
    if (indexMap < 0 || indexMap >= TotalMaps()) return;
    if (engine::UiText* name = mapName.get()) name->setText(NameOfMap(indexMap));
    engine::SceneObject* box = mapUnlockInfo.get();
    const bool open = indexMap == 0 || indexMap >= MapCount || indexMapMax >= indexMap + 1;
    if (engine::UiImage* start = startImage.get()) start->color = open ? engine::Color::white() : lockedStartColor;
    // Only built-in maps 1 to 5 get past this return, so indexMap is a valid index into
    // UnlockTexts below.
    if (open) {
        if (box) box->setActive(false);
        return;
    }
    if (box) box->setActive(true);
    // The text sits inside the box, so it can only be found while the box is shown.
    if (engine::SceneObject* o = scene().findObjectWithTag("ValueMapUnlock"))
        valueUnlockMap = o->getComponent<engine::UiText>();
    if (engine::UiText* unlock = valueUnlockMap.get())
        unlock->setText(std::string(UnlockTexts[static_cast<size_t>(indexMap)]));
    else
        engine::Log::warning("VantorChooseMapAndPlayerController on '" + object().name() +
                             "': no text tagged \"ValueMapUnlock\"");
}

void VantorChooseMapAndPlayerController::NextPlayer() {
    MenuScene::Click();
    // Besides wrapping 5 to 1, the >= brings a count above MaxPlayers back to 1.
    numPlayer = numPlayer >= MaxPlayers ? 1 : numPlayer + 1;
    ShowNumber();
}

void VantorChooseMapAndPlayerController::PreviosPlayer() {
    MenuScene::Click();
    numPlayer = numPlayer <= 1 ? MaxPlayers : numPlayer - 1;
    ShowNumber();
}

void VantorChooseMapAndPlayerController::ShowNumber() {
    if (engine::UiText* number = valueNumber.get()) number->setText(std::to_string(numPlayer));
}

void VantorChooseMapAndPlayerController::StartGame() {
    MenuScene::Click();
    if (!ShownMapOpen()) {
        engine::Log::info("Map " + NameOfMap(indexMap) + " is locked; the match does not start");
        return;
    }
    Setting::IndexMap = indexMap;
    Setting::NumberPlayer = numPlayer;
    engine::Log::info("Start match: map " + std::to_string(indexMap) + " " + NameOfMap(indexMap) + ", " +
                      std::to_string(numPlayer) +
                      " per team, " + (Setting::TypeGame == 0 ? "single player" : "two players"));
    MenuScene::Load(*this, "GamePlayScene");
}

void VantorChooseMapAndPlayerController::ButtonBack() {
    MenuScene::Click();
    // Two-player mode skips the level scene on the way here, so going back skips it too.
    MenuScene::Load(*this, Setting::TypeGame == 0 ? "LevelScene" : "ChoosePlay");
}
