#include "game/ui/VantorUIManager.h"

// Placeholder bodies; replaced by the implementation.
void VantorUIManager::describe(engine::TypeBuilder<VantorUIManager>& t) {}
void VantorUIManager::LoadStatePickPlayer() {}
void VantorUIManager::LoadStatePickEnemy() {}
void VantorUIManager::ShowDialogTurnGreen() {}
void VantorUIManager::HidenDialogTurnGreen() {}
void VantorUIManager::ShowDialogTurnBlue() {}
void VantorUIManager::HidePopopTurnBlue() {}
void VantorUIManager::ShowPanelGameOver(int isplayer) {}
void VantorUIManager::SetImgButtonChooseGun() {}
void VantorUIManager::ShowGun() {}
void VantorUIManager::ChooseGun(int index) {}
void VantorUIManager::UnlockPick() {}
void VantorUIManager::ResetImgGun() {}
void VantorUIManager::HideListGun() {}
void VantorUIManager::LoadDataGun() {}
bool VantorUIManager::WeaponBarShowing() const { return {}; }
std::vector<Gun>* VantorUIManager::ActingRecords() const { return {}; }
void VantorUIManager::OnStart() {}
engine::Sequence VantorUIManager::HideDialogTurnBlueAuto() { co_return; }
engine::Sequence VantorUIManager::HideDialogTurnGreenAuto() { co_return; }
engine::Sequence VantorUIManager::AutoPlayEnemy() { co_return; }
