// Connected territory: the breadth-first walk over same-owner regions, and gathering its troops.
#include "world/GameScript.h"
#include "world/Troops.h"

namespace conquest {

void GameScript::AddRegionsToNeighboursList(int32_t targetRegion, int32_t initialRegion) {
    std::vector<int32_t>& list = allNeighbouringRegions;
    auto listed = [&list](int32_t n) {
        for (int32_t x : list)
            if (x == n) return true;
        return false;
    };
    if (RegionIs(initialRegion, MyColor)) {
        // The player's territory is read from the Rival flags, as of the last FindRivals.
        for (int32_t n : Territory[size_t(targetRegion)])
            if (!listed(n) && n != initialRegion && !Rival[size_t(n)]) list.push_back(n);
    } else {
        Tint start = RegionTint(initialRegion);
        for (int32_t n : Territory[size_t(targetRegion)])
            if (!listed(n) && TintEquals(RegionTint(n), start) && n != initialRegion) list.push_back(n);
    }
}

void GameScript::PopulateConnectedRegionsList(int32_t targetRegion) {
    allNeighbouringRegions.clear();
    AddRegionsToNeighboursList(targetRegion, targetRegion);
    for (size_t k = 0; k < allNeighbouringRegions.size(); ++k)
        AddRegionsToNeighboursList(allNeighbouringRegions[k], targetRegion);
}

void GameScript::GatherNearbyTroops(int32_t targetRegion) {
    // The Gather button can outlive its source (a source no row lists leaves "no region").
    if (targetRegion < 0 || targetRegion >= RegN) return;
    PopulateConnectedRegionsList(targetRegion);
    int64_t sum = 0;
    for (int32_t r : allNeighbouringRegions) {
        if (RegStronghold[size_t(r)]) continue;  // a stronghold passes the walk on but keeps its troops
        sum += RegArmy[size_t(r)];
        RegArmy[size_t(r)] = 0;
    }
    AddTroops(RegArmy[size_t(targetRegion)], sum);

    attackPlanned = false;
    attackInitiator = kNoRegion;
    for (int32_t r = 0; r < RegN; ++r)
        if (RegionIs(r, MoveColor)) RestoreRegionTint(r);
    targetsRed = false;
    HideTopButtons();
}

}  // namespace conquest
