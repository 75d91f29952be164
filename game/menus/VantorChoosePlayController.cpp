/*
 * Forwards the mode scene's buttons to the scene each one leads to. The two play buttons also
 * record the mode in Setting::TypeGame, which the map scene reads to choose where its back button
 * goes.
 */
#include "game/menus/VantorChoosePlayController.h"

#include "engine/core/Log.h"
#include "game/match/Setting.h"
#include "game/menus/MenuScene.h"

void VantorChoosePlayController::describe(engine::TypeBuilder<VantorChoosePlayController>& t) {
    t.operation("ButtonSingle", &VantorChoosePlayController::ButtonSingle);
    t.operation("ButtonSeat", &VantorChoosePlayController::ButtonSeat);
    t.operation("ButtonWeapon", &VantorChoosePlayController::ButtonWeapon);
    t.operation("ButtonBack", &VantorChoosePlayController::ButtonBack);
}

void VantorChoosePlayController::OnStart() { MenuScene::Announce(*this); }

void VantorChoosePlayController::ButtonSingle() {
    MenuScene::Click();
    Setting::TypeGame = 0;
    MenuScene::Load(*this, "LevelScene");
}

void VantorChoosePlayController::ButtonSeat() {
    MenuScene::Click();
    // This path goes straight to the map scene, so Setting::Level keeps whatever value it had.
    Setting::TypeGame = 1;
    MenuScene::Load(*this, "ChooseMapAndPlayerScene");
}

void VantorChoosePlayController::ButtonWeapon() {
    MenuScene::Click();
    MenuScene::Load(*this, "WeaponScene");
    engine::Log::info("Load scene Armory");
}

void VantorChoosePlayController::ButtonBack() {
    MenuScene::Click();
    MenuScene::Load(*this, "HomeScene");
}
