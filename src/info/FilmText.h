// The words of a timelapse, for every host: the turn counter, its date, the markers of the
// timeline and a film's caption.
#pragma once

#include <cstdint>
#include <string>

#include "info/WorldHistory.h"

namespace conquest {

class GameScript;

std::string TurnCounterText(int32_t turn);  // "Turn 30"
// A turn is a month of a calendar that starts with the game: turn 0 is "January, Year 1".
std::string TurnDateText(int32_t turn);
// What a marker stands for: "Gained 12 regions", "Alliance with Chile", "Brazil becomes an empire".
std::string MarkerText(const GameScript& g, const HistoryMarker& m);
// A film's caption: the nation followed, the turns shown and how its game went, e.g.
// "Portugal, turns 0 to 300: lost in turn 142".
std::string FilmCaption(const GameScript& g, int32_t nation, int32_t firstTurn, int32_t lastTurn,
                        const WorldHistory& history);

}  // namespace conquest
