// Rewarded advertising: the game's side of the ad service. A video watched to the end records
// one pending reward (reqruitNum); the next frame's recruitment step turns it into recruits.
#include <string>

#include "world/GameScript.h"

namespace conquest {

void GameScript::InitializeAds() { platform.ads.Initialize(adGameId, TestMode, this); }

void GameScript::ShowRewardedAd() {
    platform.log.Line("Showing rewarded ad");
    if (platform.ads.IsInitialized()) platform.ads.Show(rewardedAdUnitId, this);
}

void GameScript::OnInitializationComplete() { platform.log.Line("Ad service initialization complete."); }

void GameScript::OnInitializationFailed(AdsInitializationError error, const std::string& message) {
    platform.log.Line(std::string("Ad service initialization failed: ") + ErrorName(error) + " - " + message);
}

void GameScript::OnShowFailure(const std::string& adUnitId, AdsShowError error, const std::string& message) {
    platform.log.Line("Error showing ad unit " + adUnitId + ": " + ErrorName(error) + " - " + message);
}

void GameScript::OnShowStart(const std::string& adUnitId) { platform.log.Line("Ad unit " + adUnitId + " started"); }

void GameScript::OnShowClick(const std::string& adUnitId) { platform.log.Line("Ad unit " + adUnitId + " clicked"); }

void GameScript::OnShowComplete(const std::string& adUnitId, ShowCompletionState state) {
    if (adUnitId != rewardedAdUnitId || state != ShowCompletionState::Completed) {
        platform.log.Line("Ad unit " + adUnitId + " closed without a reward");
        return;
    }
    ++reqruitNum;
    platform.log.Line("You Finished the ad. You have received a reward!");
    platform.ads.Load(rewardedAdUnitId);
}

}  // namespace conquest
