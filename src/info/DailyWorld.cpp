/*
 * Derives a repeatable game from a calendar date: the date's text is hashed into a seed and a
 * nation, a GameScript is reset and started from them, and its outcome is put into words.
 */
#include "info/DailyWorld.h"

#include <cstdio>

#include "platform/Fnv.h"
#include "platform/Random.h"
#include "world/GameScript.h"

namespace conquest {

namespace {

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool Leap(int32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int32_t DaysIn(int32_t y, int32_t m) {
    static const int32_t days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && Leap(y) ? 29 : days[m - 1];
}

}  // namespace

bool DailyWorldOf(int32_t year, int32_t month, int32_t day, DailyWorld& out) {
    // The month is checked before DaysIn uses it as an array index. On failure `out` is left
    // untouched.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysIn(year, month)) return false;
    out.year = year;
    out.month = month;
    out.day = day;
    Fnv1a f;
    // The date fields must be set by now, and changing this text in any way changes the seeds.
    const std::string text = "today's world " + DailyDateText(out);
    f.Bytes(text.data(), text.size());
    out.seed = f.Hash();
    // A generator of its own, so picking the nation takes no draws from the game's.
    Random pick(out.seed ^ 0x9e3779b97f4a7c15ull);
    out.selectedID = pick.Range(0, kNationCount) + 1;
    return true;
}

std::string DailyDateText(const DailyWorld& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", int(d.year), int(d.month), int(d.day));
    return buf;
}

void StartDailyWorld(GameScript& g, const DailyWorld& d) {
    // Seeding and resetting come before NewGame, so whatever it draws from g.random follows from
    // the date.
    g.random.Seed(d.seed);
    g.militaryPower.assign(size_t(kNationCount), 100);
    g.MobilizationTokens.assign(size_t(kNationCount), 0);
    g.myAllies.fill(g.NullColor);
    // What a game before it may have left behind, as a fresh start has it.
    g.RegNeedHelp.assign(g.RegNeedHelp.size(), false);
    g.countMine.assign(g.countMine.size(), 0);
    g.empireEmerging = false;
    g.EmpireColor = Color{0, 0, 0, 0};
    g.allNeighbouringRegions.clear();
    g.shuffledCountriesList.clear();
    g.troopsToLeave = 0;
    g.rounds = 1;
    g.NewGame(d.selectedID);
}

std::string DailyCardText(const GameScript& g, const DailyWorld& d) {
    const std::string nation = g.CountryName[size_t(g.MyColorIndex)];
    std::string result = g.youWon ? "won" : g.youLost ? "lost" : "still playing";
    return "Today's world " + DailyDateText(d) + "\n" + nation + ", " + std::to_string(g.record.turn) +
           (g.record.turn == 1 ? " turn" : " turns") + ", at most " + std::to_string(g.record.mostRegions) +
           " regions (turn " + std::to_string(g.record.mostRegionsTurn) + "): " + result;
}

}  // namespace conquest
