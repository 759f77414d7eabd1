// Today's world: one seeded challenge a day, the same for every player on the same date (no
// server: the seed is the date's), with the nation drawn from the seed, and its result card.
#pragma once

#include <cstdint>
#include <string>

namespace conquest {

class GameScript;

struct DailyWorld {
    int32_t year = 0, month = 0, day = 0;  // the local date it belongs to
    uint64_t seed = 0;
    int32_t selectedID = 0;  // the nation as New Game takes it: nation index + 1
};

// The world of a date (month 1..12, day 1..31); false for a date that does not exist.
bool DailyWorldOf(int32_t year, int32_t month, int32_t day, DailyWorld& out);
// "2027-01-04"
std::string DailyDateText(const DailyWorld& d);

// Starts the day's world in `g`: the generator seeded with the day's seed and the world set up as
// a fresh start sets it (military power and tokens from scratch), then New Game with its nation.
void StartDailyWorld(GameScript& g, const DailyWorld& d);

// The result card's text: date, nation, turns, the most regions held and when, won or lost.
std::string DailyCardText(const GameScript& g, const DailyWorld& d);

}  // namespace conquest
