/*
 * Shows the stored gold total and leads on to the mode scene, with Setting::Gold linking the load
 * to the display.
 */
#include "game/menus/VantorHomeController.h"

#include <string>

#include "engine/core/Log.h"
#include "game/match/SavedProgress.h"
#include "game/match/Setting.h"
#include "game/menus/MenuScene.h"

void VantorHomeController::describe(engine::TypeBuilder<VantorHomeController>& t) {
    t.field("valueGold", &VantorHomeController::valueGold);
    t.operation("GoChoosePlay", &VantorHomeController::GoChoosePlay);
}

// The returned total is dropped: OnStart reads Setting::Gold instead, so the load has to happen
// before it.
void VantorHomeController::OnCreated() { LoadGold(); }

void VantorHomeController::OnStart() {
    if (engine::UiText* text = valueGold.get()) text->setText(std::to_string(Setting::Gold));
    MenuScene::Announce(*this);
}

std::int32_t VantorHomeController::LoadGold() { return SavedProgress::LoadGold(); }

void VantorHomeController::GoChoosePlay() {
    MenuScene::Click();
    engine::Log::info("Chuyeen man hinh chon nguoi choi");
    MenuScene::Load(*this, "ChoosePlay");
}
