// Connected territory: the breadth-first walk over same-owner regions, and gathering its troops.
#include "world/GameScript.h"
#include "world/Troops.h"

namespace conquest {

namespace {

// What one walk reads of its start, once: the player's territory is read from the Rival flags,
// as of the last FindRivals; an exact start tint lets an exact neighbour join on its colour bytes.
struct WalkStart {
    WalkStart(const GameScript& g, int32_t initial)
        : initial(initial), players(g.TintIs(initial, g.MyColor)), exact(g.UseIndexes() && g.derived.exact[size_t(initial)]),
          own(exact ? g.derived.color[size_t(initial)] : Color{}) {}
    int32_t initial;
    bool players, exact;
    Color own;
};

// One step of the walk: walkMark holds who is listed, so the check costs one read, not a search.
void Step(GameScript& g, const WalkStart& w, int32_t targetRegion) {
    std::vector<int32_t>& list = g.allNeighbouringRegions;
    uint8_t* listed = g.walkMark.data();
    const uint8_t* exact = g.derived.exact.data();
    const Color* colour = g.derived.color.data();
    for (int32_t n : g.Territory[size_t(targetRegion)]) {
        if (listed[size_t(n)] || n == w.initial) continue;
        const bool joins = w.players                  ? !g.Rival[size_t(n)]
                           : w.exact && exact[size_t(n)] ? colour[size_t(n)] == w.own
                                                         : g.SameTint(n, w.initial);
        if (!joins) continue;
        listed[size_t(n)] = 1;
        list.push_back(n);
    }
}

}  // namespace

void GameScript::AddRegionsToNeighboursList(int32_t targetRegion, int32_t initialRegion) {
    Step(*this, WalkStart(*this, initialRegion), targetRegion);
}

void GameScript::PopulateConnectedRegionsList(int32_t targetRegion) {
    allNeighbouringRegions.clear();
    if (walkMark.size() != size_t(RegN)) {
        walkMark.assign(size_t(RegN), 0);
        allNeighbouringRegions.reserve(size_t(RegN));
    }
    const WalkStart start(*this, targetRegion);
    Step(*this, start, targetRegion);
    for (size_t k = 0; k < allNeighbouringRegions.size(); ++k) Step(*this, start, allNeighbouringRegions[k]);
    for (int32_t r : allNeighbouringRegions) walkMark[size_t(r)] = 0;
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
