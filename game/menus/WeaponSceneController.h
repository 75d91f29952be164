#pragma once
// The weapon scene: which of slots 3-11 the gold total has opened. Entry k stands for slot k + 3.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

class WeaponSceneController : public engine::Component {
public:
    std::vector<engine::Ref<engine::UiImage>> imageWeapon;      ///< 9 images (saved)
    std::vector<engine::Ref<engine::Sprite>> listSpriteWeapon;  ///< 9 open pictures (saved)
    std::vector<engine::Ref<engine::SceneObject>> unlockWeapon; ///< 9 lock overlays (saved)
    engine::Ref<engine::UiText> valueCoin;                      ///< tag "CoinWeapon" (found)

    static void describe(engine::TypeBuilder<WeaponSceneController>& t);

    /// Button: loads "ChoosePlay".
    void ButtonBack();
    /// For entries 0-8 in order while the gold total reaches the entry's threshold (3, 7, 12, 18,
    /// 24, 32, 45, 60, 90): shows the open picture and hides the lock overlay.
    void LoadDataWeapon();

protected:
    /// Shows the gold total in the text tagged "CoinWeapon".
    void OnStart() override;
    /// LoadDataWeapon every frame.
    void OnTick() override;

private:
    bool reported_ = false;
};
