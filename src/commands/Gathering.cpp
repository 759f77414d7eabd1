// Connected territory: the breadth-first walk over same-owner regions, and gathering its troops.
#include "world/GameScript.h"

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

}  // namespace conquest
