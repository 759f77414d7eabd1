/*
 * Composes the line of text for a dragged army: how many troops the chain holds and what they
 * would face at the marked target. Each Update gathers the inputs of that line into a Key and
 * compares it with the one last shown, so the odds and the string are worked out again only when
 * one of those inputs changes.
 */
#include "input/DragOdds.h"

#include <algorithm>
#include <string>

#include "info/InfoText.h"
#include "info/Odds.h"
#include "platform/DisplayTree.h"
#include "shell/RegionDetails.h"
#include "world/GameScript.h"

namespace conquest {

DragOdds::DragOdds(DisplayTree& tree, const GameScript& game)
    : text_(tree.Get(tree.Find("InputCanvas/DragOdds"))), g_(game) {}

void DragOdds::Update() {
    if (!text_) return;
    const GameScript& g = g_;
    const bool marked = g.armyDragStarted && g.draggedArmyAttack && !g.draggedArmiesIDs.empty() &&
                        g.draggedArmyToEnemyID >= 0 && g.draggedArmyToEnemyID < g.RegN;
    if (!marked) {
        text_->SetActive(false);
        // No region has the index -1, so the next marked drag differs from this key and its line
        // is composed anew.
        shown_ = Key{};
        return;
    }
    const int32_t end = g.draggedArmiesIDs.back(), t = g.draggedArmyToEnemyID;
    // Summed in 64 bits, as a long chain may pass the 32-bit range, then capped to fit the key.
    int64_t sum = 0;
    for (int32_t c : g.draggedArmiesIDs) sum += g.RegArmy[size_t(c)];
    Key k;
    k.end = end;
    k.target = t;
    k.fortified = g.RegStronghold[size_t(t)];
    // The battle sends the end's army, half of it from a stronghold.
    const int32_t all = int32_t(std::min<int64_t>(sum, INT32_MAX));
    // Whole division: a chain of 101 ending at a stronghold gets odds for 50, while the line still
    // names 101.
    k.troops = g.RegStronghold[size_t(end)] ? all / 2 : all;
    k.defenders = g.RegArmy[size_t(t)];
    k.power = g.RegionMilitaryPower(end);
    k.defenderPower = g.RegionMilitaryPower(t);
    k.ally = g.IsAlly(g.RegionColor(t), g.MyColor);
    if (!(k == shown_)) {
        shown_ = k;
        std::string line = "Dragged army: " + GroupThousands(all) + (all == 1 ? " troop" : " troops");
        if (k.ally) {
            line += " · a gift to an ally";
        } else {
            DispatchOdds d;
            d.battle = true;
            d.plan = BattlePlan{k.troops, k.defenders, AttackerLossBound(k.defenderPower),
                                DefenderLossBound(k.power, k.troops), k.fortified ? g.strongholdMin : 1,
                                k.fortified ? g.strongholdMax : 2};
            d.odds = ComputeOdds(d.plan);
            line += " · " + OddsLine(d);
        }
        text_->SetText(line);
    }
    text_->SetActive(true);
}

}  // namespace conquest
