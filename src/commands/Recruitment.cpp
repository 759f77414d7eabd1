// Recruitment: a rewarded video earns a batch of recruits to place with a tap, then a cooldown
// counts down on the Recruit button.
#include <string>

#include "world/GameScript.h"

namespace conquest {

void GameScript::ReqruitClick() {
    if (troopsMenuOpen || escapeMenuOpen || reqruitedTroopsToBeDeployed || !canBeReqruited) return;
    ShowRewardedAd();
}

void GameScript::ReqruitButtonTextChange() {
    float& T = timeBeforeReqruit;
    const float dt = platform.input.DeltaTime();
    if (canBeReqruited) {
        ReqruitButtonText->SetText("Reqruit More Troops");
    } else if (T > 0 && !reqruitedTroopsToBeDeployed) {  // frozen while recruits wait
        if (T - dt < 0) {
            T = 0;
            ReqruitButtonText->SetText("0:00");
        } else {
            T = T - dt;
            const int32_t s = RealToInt(T);
            std::string label;
            bool set = true;
            if (T >= 130 && T < 180) label = "2:" + std::to_string(s - 120);
            else if (T >= 120 && T < 130) label = "2:0" + std::to_string(s - 120);
            else if (T >= 70 && T < 120) label = "1:" + std::to_string(s - 60);
            else if (T >= 60 && T < 70) label = "1:0" + std::to_string(s - 60);
            else if (T >= 10 && T < 60) label = "0:" + std::to_string(s);
            else if (T >= 0 && T < 10) label = "0:0" + std::to_string(s);
            else set = false;  // three minutes or more: the label keeps its text
            if (set) ReqruitButtonText->SetText(label);
        }
    }
    if (reqruitedTroopsToBeDeployed)
        ReqruitButtonText->SetText("Tap region to deploy " + std::to_string(reqruitedTroops) + " troops");
    if (T == 0) canBeReqruited = true;
}

void GameScript::ToggleReqruitPlacement() {
    if (reqruitNum <= 0) return;
    reqruitNum = 0;  // a reward found during the cooldown is dropped
    if (!canBeReqruited) return;
    canBeReqruited = false;
    timeBeforeReqruit = adsInterval;
    reqruitedTroopsToBeDeployed = true;
    const float u = random.Range(0.001f, 0.002f);
    reqruitedTroops = int32_t(u * float(AllTroopsOnMap()));
}

}  // namespace conquest
