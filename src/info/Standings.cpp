/*
 * Counts regions and armies per nation in one pass over the map, then sorts the nations that hold
 * land into two rankings, from which the player's ranks and the largest nation are read. The
 * warning functions work only on that result, so they are as current as the Standings they are
 * given.
 */
#include "info/Standings.h"

#include <algorithm>

#include "world/GameScript.h"

namespace conquest {

Standings ComputeStandings(const GameScript& g) {
    Standings s;
    s.player = g.MyColorIndex;
    s.regionCount = g.RegN;
    // The fraction is cut off: 51 regions give 25.
    s.empireLine = int32_t(float(g.RegN) * 0.5f);
    for (int32_t r = 0; r < g.RegN; ++r) {
        Tint t = g.RegionTint(r);
        // A region showing the move colour is counted for the holder kept in RegOrigColor.
        if (TintEquals(t, g.MoveColor)) t = g.RegOrigColor[size_t(r)];
        const int32_t n = g.ColorToNationID(ToColor(t));
        if (n == kNoNation) continue;
        ++s.regions[size_t(n)];
        s.troops[size_t(n)] += g.RegArmy[size_t(r)];
    }
    // Ascending order here, with the stable sorts below, settles full ties by lower nation number.
    for (int32_t n = 0; n < kRecordNations; ++n)
        if (s.regions[size_t(n)] > 0) s.byRegions.push_back(n);
    s.byTroops = s.byRegions;
    std::stable_sort(s.byRegions.begin(), s.byRegions.end(), [&](int32_t a, int32_t b) {
        if (s.regions[size_t(a)] != s.regions[size_t(b)]) return s.regions[size_t(a)] > s.regions[size_t(b)];
        return s.troops[size_t(a)] > s.troops[size_t(b)];
    });
    std::stable_sort(s.byTroops.begin(), s.byTroops.end(),
                     [&](int32_t a, int32_t b) { return s.troops[size_t(a)] > s.troops[size_t(b)]; });
    for (size_t i = 0; i < s.byRegions.size(); ++i)
        if (s.byRegions[i] == s.player) s.playerRankRegions = int32_t(i) + 1;
    for (size_t i = 0; i < s.byTroops.size(); ++i)
        if (s.byTroops[i] == s.player) s.playerRankTroops = int32_t(i) + 1;
    if (!s.byRegions.empty()) s.largest = s.byRegions[0];
    if (g.empireEmerging) s.empire = g.ColorToNationID(g.EmpireColor);
    return s;
}

bool PlayerNearEmpireLine(const Standings& s) {
    const int32_t held = s.regions[size_t(s.player)];
    // Integer form of nine tenths: a line of 25 accepts 23 to 25 regions.
    return held <= s.empireLine && held * 10 >= s.empireLine * 9;
}

std::string EmpireLineWarning(const Standings& s) {
    const int32_t held = s.regions[size_t(s.player)];
    if (held > s.empireLine)
        return "You are the emerging empire: every nation fights you, and each ally may leave (1 in 10 a turn).";
    return "Empire line near: with " + std::to_string(s.empireLine + 1) + " regions (you hold " +
           std::to_string(held) + ") you become the emerging empire: every nation turns against you and your allies leave (1 in 10 a turn).";
}

}  // namespace conquest
