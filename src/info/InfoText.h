// The words of the information panels, shared by the interface content and `conquest script`.
#pragma once

#include <string>
#include <vector>

#include "info/GameRecord.h"
#include "info/Odds.h"
#include "info/Standings.h"

namespace conquest {

class GameScript;

std::string Percent(double chance);
// "Win chance 76% · about 23 survive a win · about 8 stay after a loss"
std::string OddsLine(const DispatchOdds& d);
// "Even odds: 104 troops · 90%: 131 troops"
std::string OddsTargetsLine(const DispatchOdds& d);

// Leaders by regions and by troops, marked: "you", "ally", "empire".
std::string Marks(const GameScript& g, const Standings& s, int32_t nation);
std::vector<std::string> RegionLeaders(const GameScript& g, const Standings& s, size_t count);
std::vector<std::string> TroopLeaders(const GameScript& g, const Standings& s, size_t count);
std::string RankLine(const Standings& s);
std::string EmpireMeterLine(const GameScript& g, const Standings& s);

std::vector<std::string> SummaryLines(const GameScript& g, const GameRecord& record, const Standings& s);

}  // namespace conquest
