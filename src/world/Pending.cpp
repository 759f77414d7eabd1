// FIXME: operations whose rules have not landed yet. Each does nothing until its topic's file
// replaces it; delete the entry when you implement it.
#include "world/GameScript.h"

namespace conquest {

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


}  // namespace conquest

