#pragma once
// The weapon scene: which of slots 3-11 the gold total has opened.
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

    void ButtonBack();
    void LoadDataWeapon();

protected:
    void OnStart() override;
    void OnTick() override;
};
