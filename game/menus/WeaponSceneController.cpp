/*
 * Shows which weapons the gold total has opened. OnStart fills in the gold text and logs the count
 * once, while OnTick repeats LoadDataWeapon every frame, so a change of Setting::Gold during the
 * scene can open further entries. Entries are only ever opened here: a locked one keeps the look
 * the scene gave it.
 */
#include "game/menus/WeaponSceneController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/match/Setting.h"
#include "game/menus/MenuScene.h"
#include "game/weapons/WeaponCatalog.h"

void WeaponSceneController::describe(engine::TypeBuilder<WeaponSceneController>& t) {
    t.field("imageWeapon", &WeaponSceneController::imageWeapon);
    t.field("listSpriteWeapon", &WeaponSceneController::listSpriteWeapon);
    t.field("unlockWeapon", &WeaponSceneController::unlockWeapon);
    t.operation("ButtonBack", &WeaponSceneController::ButtonBack);
}

void WeaponSceneController::OnStart() {
    engine::SceneObject* o = scene().findObjectWithTag("CoinWeapon");
    // A text found by tag replaces the reference; otherwise valueCoin stays as it was.
    if (engine::UiText* text = o ? o->getComponent<engine::UiText>() : nullptr) valueCoin = text;
    if (engine::UiText* coin = valueCoin.get())
        coin->setText(std::to_string(Setting::Gold));
    else
        engine::Log::warning("WeaponSceneController on '" + object().name() + "': no text tagged \"CoinWeapon\"");
    // The slots before the weapon scene's first one are taken off, leaving the number of entries
    // shown as open.
    const int open = WeaponCatalog::OpenSlotsForGold(Setting::Gold) - WeaponCatalog::FirstWeaponSceneSlot;
    engine::Log::info("Weapon scene: " + std::to_string(open) + " of " +
                      std::to_string(WeaponCatalog::WeaponSceneEntryCount) + " weapons open");
    MenuScene::Announce(*this);
}

void WeaponSceneController::OnTick() { LoadDataWeapon(); }

void WeaponSceneController::LoadDataWeapon() {
    for (int k = 0; k < WeaponCatalog::WeaponSceneEntryCount; ++k) {
        // Thresholds ascend, so the first one not reached ends the loop: gold 13 passes 3, 7 and
        // 12 and opens entries 0 to 2, then stops at 18.
        if (Setting::Gold < WeaponCatalog::OpenFromGold[static_cast<size_t>(k + WeaponCatalog::FirstWeaponSceneSlot)])
            break;
        const size_t i = static_cast<size_t>(k);
        engine::UiImage* image = i < imageWeapon.size() ? imageWeapon[i].get() : nullptr;
        engine::Sprite* picture = i < listSpriteWeapon.size() ? listSpriteWeapon[i].get() : nullptr;
        if (image && picture) image->setSprite(picture);
        // The lock is hidden even when the image or picture is absent, and a list that is too
        // short just yields null.
        if (engine::SceneObject* lock = i < unlockWeapon.size() ? unlockWeapon[i].get() : nullptr) lock->setActive(false);
        // Runs every frame: say once what the scene lacks, not sixty times a second.
        if ((!image || !picture) && !reported_) {
            reported_ = true;
            engine::Log::warning("WeaponSceneController on '" + object().name() + "': entry " + std::to_string(k) +
                                 " has no " + (image ? "picture" : "image"));
        }
    }
}

void WeaponSceneController::ButtonBack() {
    MenuScene::Click();
    MenuScene::Load(*this, "ChoosePlay");
}
