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

namespace {

// The whole walk with one test of who joins, chosen once per walk, and no branch on a region's
// fate: every candidate is written at the list's end and counted only if it joins; the start is
// marked too, so the one read of the mark also keeps the start out. walkQueue has room for every
// region, so the write past the end always lands.
template <class Joins>
void Walk(GameScript& g, int32_t start, Joins joins) {
    int32_t* list = g.walkQueue.data();
    uint8_t* listed = g.walkMark.data();
    size_t count = 0;
    listed[size_t(start)] = 1;
    int32_t from = start;
    for (size_t k = 0;; ++k) {
        for (int32_t n : g.Territory[size_t(from)]) {
            const uint8_t add = uint8_t(!listed[size_t(n)] & joins(n));
            list[count] = n;
            count += add;
            listed[size_t(n)] |= add;
        }
        if (k == count) break;
        from = list[k];
    }
    for (size_t i = 0; i < count; ++i) listed[size_t(list[i])] = 0;
    listed[size_t(start)] = 0;
    g.allNeighbouringRegions.assign(list, list + count);
}

}  // namespace

const std::vector<int32_t>* GameScript::RememberedWalkOf(int32_t start) const {
    if (!UseIndexes() || !derived.distinctColors || !derived.exact[size_t(start)]) return nullptr;
    const int32_t k = derived.owner[size_t(start)];
    const DerivedIndexes::RememberedWalk& m = derived.walks[size_t(start)];
    if (k < 0 || m.nation != k || m.nationChanges != derived.nationChanges[size_t(k)] ||
        m.inexactChanges != derived.inexactChanges || TintIs(start, MyColor))
        return nullptr;
    return &m.list;
}

std::vector<int32_t> GameScript::ConnectedRegionsAfresh(int32_t start) const {
    std::vector<int32_t> list;
    std::vector<uint8_t> listed(size_t(RegN), 0);
    listed[size_t(start)] = 1;
    const bool players = RegionIs(start, MyColor);
    for (size_t k = 0, from = size_t(start);; from = size_t(list[k++])) {
        for (int32_t n : Territory[from]) {
            if (listed[size_t(n)]) continue;
            if (players ? Rival[size_t(n)] : !TintEquals(RegionTint(n), RegionTint(start))) continue;
            listed[size_t(n)] = 1;
            list.push_back(n);
        }
        if (k == list.size()) break;
    }
    return list;
}

void GameScript::PopulateConnectedRegionsList(int32_t targetRegion) {
    if (walkMark.size() != size_t(RegN)) {
        walkMark.assign(size_t(RegN), 0);
        walkQueue.assign(size_t(RegN), 0);
        allNeighbouringRegions.reserve(size_t(RegN));
    }
    if (const std::vector<int32_t>* remembered = RememberedWalkOf(targetRegion)) {
        allNeighbouringRegions = *remembered;
        return;
    }
    const WalkStart w(*this, targetRegion);
    if (w.players) {
        Walk(*this, targetRegion, [this](int32_t n) { return !Rival[size_t(n)]; });
    } else if (w.exact) {
        const uint8_t* exact = derived.exact.data();
        const Color* colour = derived.color.data();
        Walk(*this, targetRegion, [&, this](int32_t n) {
            return exact[size_t(n)] ? colour[size_t(n)] == w.own : SameTint(n, targetRegion);
        });
        const int32_t k = derived.owner[size_t(targetRegion)];
        if (derived.distinctColors && k >= 0) {
            DerivedIndexes::RememberedWalk& m = derived.walks[size_t(targetRegion)];
            m.nation = k;
            m.nationChanges = derived.nationChanges[size_t(k)];
            m.inexactChanges = derived.inexactChanges;
            m.list = allNeighbouringRegions;
        }
    } else {
        Walk(*this, targetRegion, [this, targetRegion](int32_t n) { return SameTint(n, targetRegion); });
    }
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
