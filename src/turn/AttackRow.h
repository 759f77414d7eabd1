// One source's row of attack decisions in the computer turn. A source keeps its tint through its
// own row (only targets change hands) and its stronghold through the whole computer turn (only
// StrongholdAI builds or razes), so what depends on them alone is read once per row. Its help
// request and its safety are kept beside the game's, asked again after every battle it fights:
// in the computer turn only battles change tints.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Color.h"

namespace conquest {

class GameScript;

struct AttackRow {
    // P: DifficultyP(), unchanged through the computer turn.
    AttackRow(GameScript& g, int32_t source, float P);
    void Decide(int32_t target);  // what GameScript::AIAttack(source, target) does
    // Decide for every target of the row the source's nation does not spare, in the row's order.
    // Over the indexes the spared are the player's regions when the nation is the player's ally
    // (`playersAlly`); on the literal predicates IsAlly says, target by target.
    void DecideRow(const std::vector<int32_t>& targets, bool indexed, bool playersAlly);

    void Rules(int32_t target, int32_t q, int32_t caution);  // the attack roll and troop moves

    GameScript& g;
    const int32_t F;
    const float P;
    bool stronghold, players, empire;  // of the source: RegStronghold, TintIs MyColor, TintIs EmpireColor
    bool needHelp;  // RegNeedHelp[F], written through
    bool safe;      // IsRegionSafe(F)
};

}  // namespace conquest
