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
// The result is the same whatever RegArmy holds, so a caller that divides by this total has to
// allow for zero.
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
void ButtonSelect::Update() {}

// ---- saved game and game menu
void GameScript::ResumeGame() {}
void GameScript::StartNewGame() {}
void GameScript::QuitGame() {}
void GameScript::OpenCloseMenu() {}
void GameScript::EscapeButtonPress() {}
void GameScript::SaveGame() {}
void GameScript::LoadGame() {}

// ---- map view
void GameScript::ShrinkStartupResolution() {}
void GameScript::ChangeTextureSize() {}
void GameScript::IfCameraMoves() {}
void GameScript::MoveCamera() {}
void GameScript::AutoUnload() {}
void GameScript::AutoGenerateVisibleRegions() {}
// Answers false for every index without looking at it, so even an out-of-range region number is
// harmless here.
bool GameScript::Visible(int32_t) { return false; }
// Only platform_ and game_ are initialised. The DisplayObject parameter has no name, so nothing is
// read from it or kept.
ZoomInZoomOutScript::ZoomInZoomOutScript(const Platform& platform, GameScript& game, const DisplayObject&)
    : platform_(platform), game_(game) {}
void ZoomInZoomOutScript::Start() {}
void ZoomInZoomOutScript::Update() {}

// ---- interface shell
void GameScript::Update() {}
void GameScript::InitializeAds() {}
void GameScript::ShowRewardedAd() {}
void GameScript::OnInitializationComplete() {}
void GameScript::OnInitializationFailed(AdsInitializationError, const std::string&) {}
void GameScript::OnShowFailure(const std::string&, AdsShowError, const std::string&) {}
void GameScript::OnShowStart(const std::string&) {}
void GameScript::OnShowClick(const std::string&) {}
void GameScript::OnShowComplete(const std::string&, ShowCompletionState) {}

}  // namespace conquest

// ---- the map asset reader
namespace conquest {
// Fails for any input. The bytes, the length and the MapData are unnamed and untouched, so the
// caller's map keeps its earlier contents; error is overwritten, not extended.
bool LoadMapAsset(const uint8_t*, size_t, MapData&, std::string& error) {
    error = "this build cannot read map assets yet";
    return false;
}
// The path serves only the message, and no file is opened. When LoadMapAsset returns false, the
// right side of || runs: it appends ": " and the path to the error, and the comma operator then
// yields false. A true result would skip that and leave error alone. The path must not be null,
// because it is joined to a std::string.
bool LoadMapAssetFile(const char* path, MapData& out, std::string& error) {
    return LoadMapAsset(nullptr, 0, out, error) || (error += std::string(": ") + path, false);
}
}  // namespace conquest
