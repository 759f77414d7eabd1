/*
 * Turns the computed odds, standings and game record into the sentences a player reads. Small
 * helpers round, rank and mark values, the line functions build on them, and the two report
 * functions compute fresh odds or standings and wrap those same lines with labels or raw figures.
 * Nothing here changes the game or keeps state. An empty line means there is nothing to show.
 */
#include "info/InfoText.h"

#include <cmath>
#include <cstdio>

#include "world/GameScript.h"

namespace conquest {

namespace {

// llround takes halves away from zero, so 22.5 survivors read as 23.
std::string Whole(double v) { return std::to_string(int64_t(std::llround(v))); }

// The last two digits are tested before the last one, since 11 to 13 break the pattern: 21 gives
// 21st, but 111 gives 111th.
std::string Ordinal(int32_t n) {
    const int32_t tens = n % 100, ones = n % 10;
    const char* suffix = (tens >= 11 && tens <= 13) ? "th" : ones == 1 ? "st" : ones == 2 ? "nd" : ones == 3 ? "rd" : "th";
    return std::to_string(n) + suffix;
}

// A negative count is the -1 that TroopsForChance returns when even its cap falls short.
std::string TroopTarget(int32_t troops) { return troops < 0 ? "out of reach" : std::to_string(troops) + " troops"; }

}  // namespace

// 0% and 100% are kept for certain outcomes. Rounding alone would show 0.996 as 100%, so values
// strictly between 0.99 and 1 read >99%, and those below 0.01 read <1%.
std::string Percent(double chance) {
    if (chance <= 0) return "0%";
    if (chance >= 1) return "100%";
    if (chance < 0.01) return "<1%";
    if (chance > 0.99) return ">99%";
    return Whole(chance * 100) + "%";
}

std::string OddsLine(const DispatchOdds& d) {
    if (!d.battle) return "";
    // With no troops nothing is fought, so the averages for a win or a loss would mean nothing
    // here.
    if (d.plan.troops <= 0) return "Win chance 0% (no troops sent)";
    std::string s = "Win chance " + Percent(d.odds.winChance);
    // Each average is conditional on its outcome and stays 0 when that outcome cannot happen, so
    // its clause is dropped.
    if (d.odds.winChance > 0) s += " · about " + Whole(d.odds.survivorsOnWin) + " survive a win";
    if (d.odds.winChance < 1) s += " · about " + Whole(d.odds.defendersOnLoss) + " stay after a loss";
    return s;
}

// Needs odds computed with withTargets set; otherwise both targets are still -1 and read as out of
// reach.
std::string OddsTargetsLine(const DispatchOdds& d) {
    if (!d.battle) return "";
    return "Even odds: " + TroopTarget(d.evenTroops) + " · 90%: " + TroopTarget(d.ninetyTroops);
}

// The nation must be a valid index, as those in the rankings are. A nation can carry two marks,
// such as (you) (empire); with no empire, s.empire is -1 and matches none.
std::string Marks(const GameScript& g, const Standings& s, int32_t nation) {
    std::string m;
    if (nation == s.player) m += " (you)";
    else if (g.IsAlly(g.NationsColors[size_t(nation)], g.MyColor)) m += " (ally)";
    if (nation == s.empire) m += " (empire)";
    return m;
}

// The list is shorter than count when fewer nations hold land. Nations level on regions still get
// successive numbers, in the order the sort left them.
std::vector<std::string> RegionLeaders(const GameScript& g, const Standings& s, size_t count) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < s.byRegions.size() && i < count; ++i) {
        const int32_t n = s.byRegions[i];
        lines.push_back(std::to_string(i + 1) + ". " + g.CountryName[size_t(n)] + " " +
                        std::to_string(s.regions[size_t(n)]) + Marks(g, s, n));
    }
    return lines;
}

std::vector<std::string> TroopLeaders(const GameScript& g, const Standings& s, size_t count) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < s.byTroops.size() && i < count; ++i) {
        const int32_t n = s.byTroops[i];
        lines.push_back(std::to_string(i + 1) + ". " + g.CountryName[size_t(n)] + " " +
                        std::to_string(s.troops[size_t(n)]) + Marks(g, s, n));
    }
    return lines;
}

std::string RankLine(const Standings& s) {
    // One test covers both ranks: the two rankings hold the same nations, so the player is in both
    // or in neither.
    if (s.playerRankRegions == 0) return "You hold no region.";
    return "You: " + Ordinal(s.playerRankRegions) + " by regions (" + std::to_string(s.regions[size_t(s.player)]) +
           "), " + Ordinal(s.playerRankTroops) + " by troops, of " + std::to_string(s.byRegions.size()) + " nations";
}

std::string EmpireMeterLine(const GameScript& g, const Standings& s) {
    // largest is -1 when no nation holds a region, and must not reach the array index below.
    if (s.largest < 0) return "";
    const int32_t held = s.regions[size_t(s.largest)];
    // The line itself may be held without becoming an empire, so the figure shown is one more: of
    // 51 regions the line is 25 and the text says 26.
    std::string line = "Largest: " + g.CountryName[size_t(s.largest)] + " " + std::to_string(held) + " of " +
                       std::to_string(s.regionCount) + " regions; the empire line is " +
                       std::to_string(s.empireLine + 1);
    // This nation comes from the game's empire flag, not from the counts above, so it can differ
    // from the largest.
    if (s.empire >= 0) line += " · emerging empire: " + g.CountryName[size_t(s.empire)];
    return line;
}

std::vector<std::string> OddsReport(const GameScript& g) {
    if (!g.troopsMenuOpen) return {"odds = none (no dispatch panel open)"};
    const DispatchOdds d = OddsForDispatch(g, g.troopsToSend, true);
    if (!d.battle) return {"odds = none (own or allied region)"};
    char figures[200];
    // The label reads exact only if no stronghold multiplier value needed the normal law.
    std::snprintf(figures, sizeof figures, "odds = win %.4f survivors %.2f defenders_left %.2f even %d ninety %d (%s)",
                  d.odds.winChance, d.odds.survivorsOnWin, d.odds.defendersOnLoss, d.evenTroops, d.ninetyTroops,
                  d.odds.exact ? "exact" : "normal law");
    return {figures, OddsLine(d), OddsTargetsLine(d)};
}

std::vector<std::string> StandingsReport(const GameScript& g) {
    const Standings s = ComputeStandings(g);
    auto join = [](const std::vector<std::string>& v) {
        std::string out;
        for (const std::string& x : v) out += (out.empty() ? "" : " | ") + x;
        return out;
    };
    std::vector<std::string> lines{"standings = turn " + std::to_string(g.record.turn), "rank = " + RankLine(s),
                                   "regions = " + join(RegionLeaders(g, s, 10)), "troops = " + join(TroopLeaders(g, s, 10)),
                                   "empire = " + EmpireMeterLine(g, s)};
    // Unlike PlayerNearEmpireLine this has no upper limit, so the warning also appears past the
    // line, where its text changes. With a line of 25 it starts at 23 regions (230 against 225).
    if (s.regions[size_t(s.player)] * 10 >= s.empireLine * 9) lines.push_back("warning = " + EmpireLineWarning(s));
    return lines;
}

// All figures come from the record passed in, not from the current map.
std::vector<std::string> SummaryLines(const GameScript& g, const GameRecord& record, const Standings& s) {
    std::vector<std::string> lines;
    lines.push_back("Turns played: " + std::to_string(record.turn));
    lines.push_back("Most regions held: " + std::to_string(record.mostRegions) + " (turn " +
                    std::to_string(record.mostRegionsTurn) + ")");
    lines.push_back("Battles won: " + std::to_string(record.battlesWon) + " · lost: " +
                    std::to_string(record.battlesLost));
    lines.push_back("Troops lost: " + std::to_string(record.troopsLost));
    lines.push_back("Nations defeated: " + std::to_string(record.nationsDefeated));
    (void)g;
    (void)s;
    return lines;
}

}  // namespace conquest
