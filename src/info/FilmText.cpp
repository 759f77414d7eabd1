/*
 * Puts a timelapse into words: turn counters, calendar dates, marker labels and the caption of a
 * film. Each function builds its string from the arguments alone and keeps no state. Nation names
 * come from the game's table, with "a nation" standing in for an index outside it.
 */
#include "info/FilmText.h"

#include "world/GameScript.h"

namespace conquest {

namespace {

const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};

std::string NationName(const GameScript& g, int32_t n) {
    return n >= 0 && n < kNationCount ? g.CountryName[size_t(n)] : std::string("a nation");
}

std::string Regions(int32_t n) { return std::to_string(n) + (n == 1 ? " region" : " regions"); }

}  // namespace

std::string TurnCounterText(int32_t turn) { return "Turn " + std::to_string(turn); }

std::string TurnDateText(int32_t turn) {
    // A negative turn counts as turn 0, which keeps the month index inside the table. Turn 14
    // gives 14 % 12 = 2 and 14 / 12 + 1 = 2, so "March, Year 2".
    const int32_t t = turn < 0 ? 0 : turn;
    return std::string(kMonths[t % 12]) + ", Year " + std::to_string(t / 12 + 1);
}

std::string MarkerText(const GameScript& g, const HistoryMarker& m) {
    using K = HistoryMarker::Kind;
    switch (m.kind) {
        case K::Gain: return "Gained " + Regions(m.count);
        case K::Loss: return "Lost " + Regions(m.count);
        case K::AllianceMade: return "Alliance with " + NationName(g, m.nation);
        case K::AllianceEnded: return "Alliance with " + NationName(g, m.nation) + " ended";
        case K::EmpireRising: return NationName(g, m.nation) + " becomes an empire";
        case K::EmpireFalling: return NationName(g, m.nation) + "'s empire falls";
        case K::Defeat: return "Defeated";
        case K::Victory: return "Holds the whole world";
    }
    return "";
}

std::string FilmCaption(const GameScript& g, int32_t nation, int32_t firstTurn, int32_t lastTurn,
                        const WorldHistory& history) {
    std::string text = NationName(g, nation) + ", turns " + std::to_string(firstTurn) + " to " + std::to_string(lastTurn);
    // The early exit relies on the markers coming in turn order. A defeat or victory after
    // lastTurn stays out of the caption, and the first one within the span ends it.
    for (const HistoryMarker& m : TimelineMarkers(history, nation, 0)) {
        if (m.turn > lastTurn) break;
        if (m.kind == HistoryMarker::Kind::Defeat) return text + ": lost in turn " + std::to_string(m.turn);
        if (m.kind == HistoryMarker::Kind::Victory) return text + ": won in turn " + std::to_string(m.turn);
    }
    HistoryCursor c(history);
    // With no result by lastTurn, the caption closes with the regions held at that turn, or
    // without a count when the nation is out of range.
    c.Seek(lastTurn);
    if (nation >= 0 && nation < kHistoryNations) text += ": " + Regions(c.Regions()[size_t(nation)]);
    return text;
}

}  // namespace conquest
