/*
 * Gives a second, separate game the state of a running one, or a fresh start from a seed, and
 * plays turns on it. CopyWorld writes only to its target, so the watched world can run ahead
 * without moving the source game.
 */
#include "drive/WatchWorld.h"

#include "drive/Sim.h"

namespace conquest {

void CopyWorld(const GameScript& from, GameScript& to) {
    // Has to come first: the loop only adds strongholds and towers, so old ones in the target
    // would otherwise stay.
    to.ClearStrongholds();
    for (int32_t r = 0; r < from.RegN && r < to.RegN; ++r) {
        const size_t i = size_t(r);
        to.SetRegionTint(r, from.RegionTint(r));
        to.RegOrigColor[i] = from.RegOrigColor[i];
        to.RegArmy[i] = from.RegArmy[i];
        if (from.RegStronghold[i]) {
            to.RegStronghold[i] = true;
            to.InstantiateTowers(r);
        }
    }
    to.RegNativeColor = from.RegNativeColor;
    to.RegCurrentColorIndex = from.RegCurrentColorIndex;
    to.Rival = from.Rival;
    to.RegNeedHelp = from.RegNeedHelp;
    to.densityPerRegion = from.densityPerRegion;
    to.regSize = from.regSize;
    to.countMine = from.countMine;
    to.militarismPerCountry = from.militarismPerCountry;
    to.militaryPower = from.militaryPower;
    to.MobilizationTokens = from.MobilizationTokens;
    to.myAllies = from.myAllies;
    to.MyColorIndex = from.MyColorIndex;
    to.MyColor = from.MyColor;
    to.randNat = from.randNat;
    to.difficulty = from.difficulty;
    to.rounds = from.rounds;
    to.peaceNum = from.peaceNum;
    to.youWon = from.youWon;
    to.youLost = from.youLost;
    to.gameOver = from.gameOver;
    to.shuffledCountriesList = from.shuffledCountriesList;
    to.allNeighbouringRegions = from.allNeighbouringRegions;
    to.empireEmerging = from.empireEmerging;
    to.EmpireColor = from.EmpireColor;
    to.troopsToLeave = from.troopsToLeave;
    // With the generator copied, the target's draws continue from the point the source had
    // reached.
    to.random = from.random;
    to.record = from.record;
    to.history = from.history;
    // Goes last, because the indexes are derived from the tints and tables written above.
    to.RebuildDerivedIndexes();
}

// The menu choice is one above the nation index, so index 4 is passed as 5. The seed 1 does not
// last: CopyWorld replaces the generator.
WorldWatch::WorldWatch(const MapData& map, const GameScript& game) : self_(map, 1, game.MyColorIndex + 1) {
    CopyWorld(game, g());
}

WorldWatch::WorldWatch(const MapData& map, uint64_t seed, int32_t selectedID) : self_(map, seed, selectedID) {}

void WorldWatch::Play(int32_t turns) {
    for (int32_t t = 0; t < turns; ++t) PlayTurn(g(), false);
}

}  // namespace conquest
