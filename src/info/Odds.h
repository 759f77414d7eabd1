// Battle odds of the player's dispatch: pure functions of the state, never drawing from the game's
// generator. A battle is two independent loss processes (the attacker loses 0..kA-1 and the
// defender 0..kD-1 per exchange), so the number of exchanges each side survives has its own
// distribution and the outcome follows from the two: the defender is spent strictly first for a
// win, a common last exchange is a defeat.
#pragma once

#include <cstdint>

namespace conquest {

class GameScript;

// One battle: troops sent, defenders in the region (before the stronghold multiplier), the two
// loss bounds, and the multiplier's range [mMin, mMax) (a single value m when mMax == mMin + 1).
struct BattlePlan {
    int32_t troops = 0;
    int64_t defenders = 0;
    int32_t kA = 2;  // exclusive bound of the attacker's loss per exchange
    int32_t kD = 2;  // exclusive bound of the defender's loss per exchange
    int32_t mMin = 1, mMax = 2;
};

struct BattleOdds {
    double winChance = 0;       // 0..1
    double survivorsOnWin = 0;  // expected troops moving in, given a win
    double defendersOnLoss = 0; // expected troops the region keeps, given a defeat
    bool exact = true;          // every multiplier value computed exactly over the exchanges
};

// The loss bounds the Send button uses: kD from the player's power (clamped to 1..troops + 1),
// kA from the defender's power, both in 32-bit reals.
int32_t AttackerLossBound(float defenderPower);
int32_t DefenderLossBound(float playerPower, int32_t troops);

BattleOdds ComputeOdds(const BattlePlan& plan);

// The smallest number of troops whose win chance reaches `chance` (loss bounds recomputed for each
// count from the two powers), or -1 when more than `cap` would be needed. `below`: a count known
// to fall short, where the search starts.
int32_t TroopsForChance(double chance, int64_t defenders, float playerPower, float defenderPower, int32_t mMin,
                        int32_t mMax, int32_t cap, int32_t below = 0);

// What the open dispatch panel would fight: none for the player's own or an ally's region.
struct DispatchOdds {
    bool battle = false;  // the target is an enemy's: odds apply
    BattlePlan plan;
    BattleOdds odds;
    int32_t evenTroops = -1;    // troops for a win chance of one half (-1: out of reach)
    int32_t ninetyTroops = -1;  // troops for 90%
};

// The battle of the dispatch panel with `troops` sent; the two troop targets are left at -1
// unless `withTargets`.
DispatchOdds OddsForDispatch(const GameScript& g, int32_t troops, bool withTargets);

}  // namespace conquest
