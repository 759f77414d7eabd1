// Region selection and targeting: the tap handler's state machine and the command buttons.
#include "world/GameScript.h"
#include "world/Troops.h"

namespace conquest {

void GameScript::RegionClick(int32_t ibut) {
    const int32_t i = ibut;
    const size_t ui = size_t(i);

    // Half A: selecting, deselecting and choosing a target.
    if (!troopsMenuOpen && !escapeMenuOpen && !reqruitedTroopsToBeDeployed && !armyDragStarted && canSelect) {
        if (RegionIs(i, MyColor) && targetsRed && i == attackInitiator) CancelAttack();

        if (RegionIs(i, MyColor) && !targetsRed && i != attackInitiator) {
            if (!attackPlanned) {
                attackInitiator = i;
                initiatorArmy = RegArmy[ui];
                // Save first, paint after: the painted set is every row that lists the source.
                for (int32_t r = 0; r < RegN; ++r) {
                    if (r == i) continue;
                    for (int32_t n : Territory[size_t(r)])
                        if (n == i) RegOrigColor[size_t(r)] = RegionTint(r);
                }
            }
            const bool wasPlanned = attackPlanned;
            attackPlanned = !attackPlanned;
            if (!wasPlanned && i == attackInitiator) {
                for (int32_t r = 0; r < RegN; ++r) {
                    if (r == i) continue;
                    for (int32_t n : Territory[size_t(r)])
                        if (n == i) {
                            PaintRegion(r, MoveColor);
                            targetsRed = true;
                        }
                }
                GatherTroopsButton->SetActive(true);
                ShowTowerButton(i);
                ShowCancelButton();
            }
        }

        if (RegionIs(i, MoveColor) && attackPlanned) {
            attackedRegion = i;
            for (int32_t r = 0; r < RegN; ++r) {
                if (r == i) continue;
                for (int32_t n : Territory[size_t(r)])
                    if (n == attackInitiator) {
                        RestoreRegionTint(r);
                        targetsRed = false;
                    }
            }
            HideTopButtons();
            tree.ShowWithChildren(ToSendPanel->Id());
            AllianceButtonText(ToColor(RegOrigColor[size_t(attackedRegion)]), densityPerRegion[size_t(attackedRegion)]);
            troopsMenuOpen = true;
        }

        attackInit = attackInitiator;
        if (!targetsRed) attackInitiator = kNoRegion;
    }

    // Half B: placing waiting recruits; never runs in the same tap as half A.
    if (!troopsMenuOpen && !escapeMenuOpen && canSelect && reqruitedTroopsToBeDeployed) {
        if (RegionIs(i, MyColor)) {
            AddTroops(RegArmy[ui], reqruitedTroops);
            reqruitedTroopsToBeDeployed = false;
        }
    }
}

void GameScript::CancelAttack() {
    const bool wasPlanned = attackPlanned;
    attackPlanned = !attackPlanned;
    if (!wasPlanned) return;
    initiatorArmy = 0;
    for (int32_t r = 0; r < RegN; ++r)
        if (RegionIs(r, MoveColor)) {
            RestoreRegionTint(r);
            targetsRed = false;
        }
    HideTopButtons();
}

// Resume and New Game begin with no selection. The highlights go back to their saved tints before
// anything is loaded or set up: left painted, they would belong to no nation and keep the flags of
// a selection that no tap can end.
void GameScript::ClearSelection() {
    for (int32_t r = 0; r < RegN; ++r)
        if (RegionIs(r, MoveColor)) RestoreRegionTint(r);
    if (troopsMenuOpen) {
        tree.HideWithChildren(ToSendPanel->Id());
        troopsMenuOpen = false;
    }
    attackPlanned = false;
    targetsRed = false;
    attackInitiator = 999;
    initiatorArmy = 0;
    HideTopButtons();
}

void GameScript::HideTopButtons() {
    HideTowerButton();
    HideGatherButton();
    HideCancelButton();
}

void GameScript::HideTowerButton() { StrongholdButton->SetActive(false); }
void GameScript::HideGatherButton() { GatherTroopsButton->SetActive(false); }
void GameScript::HideCancelButton() { CancelButton->SetActive(false); }
void GameScript::ShowCancelButton() { CancelButton->SetActive(true); }

// Always called with id = attackInitiator; read through id so no caller can index "no region".
void GameScript::ShowTowerButton(int32_t id) {
    const bool fortified = RegStronghold[size_t(id)];
    if (RegArmy[size_t(id)] > 999 || fortified) StrongholdButton->SetActive(true);
    StrongholdButton->SetPicture(fortified ? StrongholdOff : StrongholdOn);
}

void GameScript::CloseSendMenu() {
    attackPlanned = false;
    tree.HideWithChildren(ToSendPanel->Id());
    troopsMenuOpen = false;
    RestoreRegionTint(attackedRegion);
}

}  // namespace conquest
