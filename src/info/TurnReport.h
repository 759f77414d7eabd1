// The turn report and the battle toast as texts: built from the event log, the nation table and
// the map's region names. Built once when a panel opens, never during the turn.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "content/MapData.h"
#include "info/EventLog.h"

namespace conquest {

class GameScript;

enum ReportGroup : int { GroupLost, GroupGained, GroupAlliances, GroupThreats, kReportGroups };

extern const std::array<const char*, kReportGroups> kReportGroupTitles;  // "Lost", "Gained", ...

struct ReportEntry {
    std::string text;
    int32_t region = -1;  // where a tap takes the camera; -1 for none
    int32_t nation = -1;  // otherwise the camera goes to this nation; -1 for none
};

struct TurnReport {
    std::string headline;  // "Lost 3 regions, gained 1 - 2,140 troops lost"
    std::array<std::vector<ReportEntry>, kReportGroups> groups;
    std::vector<int32_t> changedHands;  // regions lost or gained, in event order, each once
};

// The report of the last end-of-turn sequence.
TurnReport BuildTurnReport(const GameScript& g, const MapData& map);

std::string ReportHeadline(const TurnSummary& turn);

// "Victory! Taken Provence, 33 troops left" or "Defeat: 90 troops lost, 12 defenders left".
std::string BattleToastText(const Event& battle, const MapData& map);

// 2140 -> "2,140".
std::string WithThousands(int64_t n);

}  // namespace conquest
