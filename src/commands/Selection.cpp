// Region selection and targeting: the tap handler's state machine and the command buttons.
#include "world/GameScript.h"

namespace conquest {

void GameScript::HideTopButtons() {
    HideTowerButton();
    HideGatherButton();
    HideCancelButton();
}

void GameScript::HideTowerButton() { StrongholdButton->SetActive(false); }
void GameScript::HideGatherButton() { GatherTroopsButton->SetActive(false); }
void GameScript::HideCancelButton() { CancelButton->SetActive(false); }
void GameScript::ShowCancelButton() { CancelButton->SetActive(true); }

}  // namespace conquest
