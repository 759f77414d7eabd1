// FIXME: operations whose rules have not landed yet. Each does nothing until its topic's file
// replaces it; delete the entry when you implement it.
#include "shell/ButtonSelect.h"
#include "view/ZoomInZoomOutScript.h"
#include "world/GameScript.h"

namespace conquest {

// ---- player commands
void GameScript::RegionClick(int32_t) {}
void GameScript::CancelAttack() {}
void GameScript::CloseSendMenu() {}
void GameScript::SendTroops() {}
void GameScript::AllianceClick() {}
void GameScript::GatherNearbyTroops(int32_t) {}
void GameScript::ShowTowerButton(int32_t) {}
void GameScript::AllianceButtonText(Color, float) {}
int32_t GameScript::AllTroopsOnMap() const { return 0; }
void GameScript::SendTroopsToAlly(int32_t, int32_t) {}
void GameScript::StartLine(Vec3) {}
void GameScript::TrackLine(Vec3, Vec3) {}
void GameScript::DrawLine(Vec3, Vec3) {}
void GameScript::HideLine() {}
void ButtonSelect::OnPointerDown(bool) {}
void ButtonSelect::MouseExit() {}
void GameScript::StrongholdClick() {}
void GameScript::ReqruitClick() {}
void GameScript::ReqruitButtonTextChange() {}
void GameScript::ToggleReqruitPlacement() {}
void GameScript::DragArmy() {}
void ButtonSelect::Start() {}
void ButtonSelect::Update() { (void)game_, (void)object_; }

// ---- turn cycle and computer nations
void GameScript::NextTurn() {}
void GameScript::LateUpdate() {}
void GameScript::StartTimer() {}
float GameScript::TimeElapsed() { return 0; }
void GameScript::GrowArmies() {}
void GameScript::AITurn() {}
int32_t GameScript::AggresiveBySize(int32_t) const { return 1; }
bool GameScript::IsPeaceFulNation(Color) const { return false; }
bool GameScript::IsRegionSafe(int32_t) const { return true; }
bool GameScript::IsRegionOutnumbered(int32_t) const { return false; }
bool GameScript::PlayerIsEmire() const { return false; }
void GameScript::AIAttack(int32_t, int32_t) {}
void GameScript::CleanUpNeedHelp() {}
void GameScript::DetectEmergingEmpire() {}
void GameScript::Uprising() {}
void GameScript::ConsiderBreakingAlliance() {}
void GameScript::StrongholdAI() {}

// ---- map view
void GameScript::ShrinkStartupResolution() {}
void GameScript::ChangeTextureSize() {}
void GameScript::IfCameraMoves() {}
void GameScript::MoveCamera() {}
void GameScript::AutoUnload() {}
void GameScript::AutoGenerateVisibleRegions() {}
bool GameScript::Visible(int32_t) { return false; }
ZoomInZoomOutScript::ZoomInZoomOutScript(const Platform& platform, GameScript& game, const DisplayObject&)
    : platform_(platform), game_(game) {}
void ZoomInZoomOutScript::Start() {}
void ZoomInZoomOutScript::Update() {}

}  // namespace conquest

