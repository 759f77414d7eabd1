// Connected territory: the breadth-first walk over same-owner regions, and gathering its troops.
#include "world/GameScript.h"

namespace conquest {

// One step of the walk: walkMark holds who is listed, so the check costs one read, not a search.
void GameScript::AddRegionsToNeighboursList(int32_t targetRegion, int32_t initialRegion) {
    std::vector<int32_t>& list = allNeighbouringRegions;
    uint8_t* listed = walkMark.data();
    // The player's territory is read from the Rival flags, as of the last FindRivals.
    const bool players = TintIs(initialRegion, MyColor);
    // An exact start tint: an exact neighbour joins when its colour bytes are the start's.
    const bool exact = UseIndexes() && derived.exact[size_t(initialRegion)];
    const Color own = exact ? derived.color[size_t(initialRegion)] : Color{};
    for (int32_t n : Territory[size_t(targetRegion)]) {
        if (listed[size_t(n)] || n == initialRegion) continue;
        const bool joins = players                          ? !Rival[size_t(n)]
                           : exact && derived.exact[size_t(n)] ? derived.color[size_t(n)] == own
                                                               : SameTint(n, initialRegion);
        if (!joins) continue;
        listed[size_t(n)] = 1;
        list.push_back(n);
    }
}

void GameScript::PopulateConnectedRegionsList(int32_t targetRegion) {
    allNeighbouringRegions.clear();
    if (walkMark.size() != size_t(RegN)) {
        walkMark.assign(size_t(RegN), 0);
        allNeighbouringRegions.reserve(size_t(RegN));
    }
    AddRegionsToNeighboursList(targetRegion, targetRegion);
    for (size_t k = 0; k < allNeighbouringRegions.size(); ++k)
        AddRegionsToNeighboursList(allNeighbouringRegions[k], targetRegion);
    for (int32_t r : allNeighbouringRegions) walkMark[size_t(r)] = 0;
}

void GameScript::GatherNearbyTroops(int32_t targetRegion) {
    // The Gather button can outlive its source (a source no row lists leaves "no region").
    if (targetRegion < 0 || targetRegion >= RegN) return;
    PopulateConnectedRegionsList(targetRegion);
    int32_t sum = 0;
    for (int32_t r : allNeighbouringRegions) {
        if (RegStronghold[size_t(r)]) continue;  // a stronghold passes the walk on but keeps its troops
        sum += RegArmy[size_t(r)];
        RegArmy[size_t(r)] = 0;
    }
    RegArmy[size_t(targetRegion)] += sum;

    attackPlanned = false;
    attackInitiator = kNoRegion;
    for (int32_t r = 0; r < RegN; ++r)
        if (RegionIs(r, MoveColor)) RestoreRegionTint(r);
    targetsRed = false;
    HideTopButtons();
}

}  // namespace conquest
