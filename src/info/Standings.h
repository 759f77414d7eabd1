// Who leads: nations by regions and by troops, the player's rank, and how close the largest
// nation is to the emerging-empire line. A pure function of the state.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "info/GameRecord.h"

namespace conquest {

class GameScript;

struct Standings {
    std::array<int32_t, kRecordNations> regions{};
    std::array<int64_t, kRecordNations> troops{};
    std::vector<int32_t> byRegions, byTroops;  // nations holding a region, leaders first
    int32_t player = 0;
    int32_t playerRankRegions = 0, playerRankTroops = 0;  // 1 = first; 0 when the player holds nothing
    int32_t empireLine = 0;  // a nation holding more regions than this is the emerging empire
    int32_t largest = -1;    // the nation holding most regions
    int32_t empire = -1;     // the emerging empire of the last turn, or -1
    int32_t regionCount = 0;
};

Standings ComputeStandings(const GameScript& g);

// The player within 10% of the empire line (and not past it).
bool PlayerNearEmpireLine(const Standings& s);
// What crossing the line does, for the warning.
std::string EmpireLineWarning(const Standings& s);

}  // namespace conquest
