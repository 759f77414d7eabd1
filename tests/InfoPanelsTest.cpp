// The game record (turns, territory history, its own saved keys), the standings and the panels
// that show them: odds in the dispatch panel, the turn counter, the empire line, the summary.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PlayWorld.h"
#include "drive/Script.h"
#include "info/GameRecord.h"
#include "info/InfoScript.h"
#include "info/Odds.h"
#include "info/Standings.h"
#include "world/Troops.h"

namespace conquest {
namespace {

// Drives the game record, the standings and the info panels through real taps, clicks and frames,
// then reads back what the display tree shows. The record tests work on a bare record and a
// preference store, while the panel tests set up a board, run a frame and look up text and
// visibility by path. The frame comes before the reading because labels, odds and warnings are
// refreshed in it, not at the moment the game state changes. The last test asks for the same odds
// and standings through script commands and checks the printed lines.
std::string TextAt(TestWorld& w, const std::string& path) { return w.tree()[w.tree().Find(path)].text->text; }
bool ActiveAt(TestWorld& w, const std::string& path) { return w.tree()[w.tree().Find(path)].ActiveInHierarchy(); }

// The stride is read afresh on every turn because adding a sample may thin the history and widen
// it. Whatever the final stride, the samples must stay evenly spaced by it, begin at turn 0 and
// end less than one stride before turn 500.
TEST(GameRecord, HistoryThinsAsItGrowsAndKeepsItsSpan) {
    GameRecord r;
    for (int32_t t = 0; t <= 500; ++t) {
        r.turn = t;
        if (t % r.stride == 0) r.AddSample(TerritorySample{t, {}});
        ASSERT_LT(r.history.size(), GameRecord::kMaxSamples);
    }
    EXPECT_EQ(r.history.front().turn, 0);
    EXPECT_GT(r.history.back().turn, 500 - r.stride);
    for (size_t i = 1; i < r.history.size(); ++i) EXPECT_EQ(r.history[i].turn - r.history[i - 1].turn, r.stride);
}

TEST(GameRecord, SavesUnderItsOwnKeysAndAnOldSaveLoadsWithDefaults) {
    GameRecord r;
    r.turn = 9;
    r.stride = 2;
    r.mostRegions = 700;
    r.mostRegionsTurn = 8;
    r.battlesWon = 4;
    for (int32_t t : {0, 2, 4}) {
        TerritorySample s{t, {}};
        // The counts differ per sample (0, 200, 400), so a mix-up between samples would show.
        // Index 159 checks that the tail of the nation list survives too.
        s.regions[0] = int16_t(t * 100);
        s.regions[159] = 832;
        r.history.push_back(s);
    }
    MemoryPreferenceStore prefs;
    SaveRecord(r, prefs);
    // Record keys share the store with the rest of the save, so each one written must be
    // recognisable as the record's own.
    for (const auto& [key, value] : prefs.Values()) EXPECT_TRUE(IsRecordKey(key)) << key;
    GameRecord back;
    LoadRecord(back, prefs);
    EXPECT_EQ(back.turn, 9);
    EXPECT_EQ(back.stride, 2);
    EXPECT_EQ(back.mostRegions, 700);
    EXPECT_EQ(back.battlesWon, 4);
    ASSERT_EQ(back.history.size(), 3u);
    EXPECT_EQ(back.history[2].regions[0], 400);
    EXPECT_EQ(back.history[1].regions[159], 832);

    // The stored turns become 0, 7, 4. `back` still holds the three samples of the previous load,
    // so an empty history shows that a refused one is cleared and not left standing.
    prefs.SetInt("HistoryTurn1", 7);  // out of order: the history goes, the counters stay
    LoadRecord(back, prefs);
    EXPECT_TRUE(back.history.empty());
    EXPECT_EQ(back.turn, 9);

    // `back` enters with turn 9, so reading 0 afterwards proves that missing keys overwrite with
    // defaults.
    MemoryPreferenceStore old;  // a save from before the record: turn 0, no history
    LoadRecord(back, old);
    EXPECT_EQ(back.turn, 0);
    EXPECT_TRUE(back.history.empty());
}

// A loaded record at the integer limits: the turn count, the sampling interval and a sample's turn
// neither wrap nor break the chart.
TEST(GameRecord, CountsAtTheirLimitsNeitherWrapNorBreakTheChart) {
    PlayWorld w;
    GameScript& g = w.g();
    // A genuine save comes first so that LoadGame has a whole game to read; only the record's keys
    // are then overwritten.
    g.SaveGame();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // One below the limit is the longest history that stays under kMaxSamples, so a single further
    // sample forces thinning.
    const int32_t count = int32_t(GameRecord::kMaxSamples) - 1;
    w.prefs.SetInt("TurnNumber", kMax);
    // 1 << 30 is the largest power of two an int32_t holds; doubling it once more would overflow.
    w.prefs.SetInt("HistoryStride", 1 << 30);
    w.prefs.SetInt("HistoryCount", count);
    for (int32_t i = 0; i < count; ++i) {
        // Turns are consecutive and the last one, at i = count - 1, is exactly kMax.
        w.prefs.SetInt("HistoryTurn" + std::to_string(i), kMax - count + 1 + i);
        // Each integer packs three region counts of ten bits, here 5 in each. With 54 integers a
        // sample has 162 slots, enough for index 159.
        for (int32_t k = 0; k < 54; ++k) w.prefs.SetInt("HistoryRegions" + std::to_string(i * 54 + k), 5 | 5 << 10 | 5 << 20);
    }
    ASSERT_TRUE(g.LoadGame());
    ASSERT_EQ(g.record.turn, kMax);
    ASSERT_EQ(g.record.history.size(), size_t(count));
    // With the menu open the turn would not run, and the count would stay at its limit for the
    // wrong reason.
    g.escapeMenuOpen = false;
    g.NextTurn();
    EXPECT_EQ(g.record.turn, kMax) << "the count stops at its limit";
    g.record.AddSample(g.record.history.back());  // full: thinned, the interval doubled
    EXPECT_EQ(g.record.stride, 1 << 30) << "the interval stops short of wrapping";

    w.Click(w.tree().Get(w.tree().Find("InputCanvas/StandingsButton")));
    w.game->Frame(0.016f);
    const DisplayObject& you = w.tree()[w.tree().Find("InputCanvas/StandingsPanel/Chart/Line0")];
    ASSERT_FALSE(you.polyline->points.empty());
    // Turns this close to the integer limit must still scale to drawable coordinates, with no
    // infinity or NaN.
    for (const Vec3& p : you.polyline->points) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << p.x << ", " << p.y;
}

TEST(InfoPanels, TurnsAreCountedSavedAndResetByANewGame) {
    PlayWorld w;
    GameScript& g = w.g();
    w.game->Frame(0.016f);
    for (int i = 0; i < 3; ++i) w.Click(g.NextTurnButton);
    w.game->Frame(0.016f);
    EXPECT_EQ(g.record.turn, 3);
    EXPECT_EQ(TextAt(w, "InputCanvas/TurnText"), "Turn 3");
    ASSERT_GE(g.record.history.size(), 2u);
    EXPECT_EQ(g.record.history.front().turn, 0);
    EXPECT_EQ(g.record.history.back().regions[size_t(g.MyColorIndex)], g.RegionsOccupied(g.MyColor));

    // The flag is set by hand to stand in for a selection under way, which blocks Next Turn, and
    // is cleared again so the save and load below start from a normal state.
    g.attackPlanned = true;  // a turn that does not run is not counted
    w.Click(g.NextTurnButton);
    g.attackPlanned = false;
    EXPECT_EQ(g.record.turn, 3);

    g.SaveGame();
    // The new game puts the count back to 0, so the 3 read after loading can only have come from
    // the save.
    g.NewGame(2);
    EXPECT_EQ(g.record.turn, 0);
    ASSERT_TRUE(g.LoadGame());
    EXPECT_EQ(g.record.turn, 3);
}

TEST(InfoPanels, OddsShowForAnEnemyAndFollowTheSlider) {
    PlayWorld w;
    GameScript& g = w.g();
    g.RegArmy[8] = 400;
    g.RegArmy[9] = 100;
    w.Tap(8);
    w.Tap(9);
    DisplayObject& slider = *g.ToSendSlider;
    // The slider is a fraction of the source's army: 0.1 of 400 gives 40 troops, and 1.0 gives all
    // 400.
    slider.SetSliderValue(0.1f);
    w.game->Frame(0.016f);
    ASSERT_TRUE(ActiveAt(w, "InputCanvas/TroopsToSendPanel/Odds"));
    const std::string low = TextAt(w, "InputCanvas/TroopsToSendPanel/Odds");
    EXPECT_EQ(w.game->info->Odds().plan.troops, 40);
    slider.SetSliderValue(1.0f);
    w.game->Frame(0.016f);
    EXPECT_EQ(w.game->info->Odds().plan.troops, 400);
    EXPECT_GT(w.game->info->Odds().odds.winChance, 0.99);
    EXPECT_NE(TextAt(w, "InputCanvas/TroopsToSendPanel/Odds"), low);
    EXPECT_NE(TextAt(w, "InputCanvas/TroopsToSendPanel/OddsTargets").find("Even odds: "), std::string::npos);

    // The first dispatch must be closed before another source can be tapped. The panel then opens
    // for region 7 as well, but moving troops between own regions is no battle, so both odds lines
    // hide.
    g.CloseSendMenu();
    w.Tap(8);
    w.Tap(7);  // the player's own region
    w.game->Frame(0.016f);
    ASSERT_TRUE(g.troopsMenuOpen);
    EXPECT_FALSE(ActiveAt(w, "InputCanvas/TroopsToSendPanel/Odds"));
    EXPECT_FALSE(ActiveAt(w, "InputCanvas/TroopsToSendPanel/OddsTargets"));
}

TEST(InfoPanels, StandingsRankTheNationsAndMarkAlliesAndTheEmpire) {
    PlayWorld w;
    GameScript& g = w.g();
    const int32_t spain = g.ColorToNationID(g.SpainColor);
    // Regions 9 to 24 are Spain's 16, so its total is 16 * 100000 = 1600000, the figure expected
    // in the panel text below.
    for (int32_t r = 9; r <= 24; ++r) g.RegArmy[size_t(r)] = 100000;
    g.myAllies[0] = g.SpainColor;
    g.empireEmerging = true;
    g.EmpireColor = g.SpainColor;
    const Standings s = ComputeStandings(g);
    ASSERT_FALSE(s.byRegions.empty());
    EXPECT_EQ(s.byTroops.front(), spain);
    EXPECT_EQ(s.empire, spain);
    EXPECT_EQ(s.regions[size_t(spain)], 16);
    EXPECT_EQ(s.empireLine, g.RegN / 2);
    EXPECT_GT(s.playerRankRegions, 0);
    // Ranks count from one, hence the subtraction to index the list.
    EXPECT_EQ(s.byRegions[size_t(s.playerRankRegions - 1)], g.MyColorIndex);

    w.Click(w.tree().Get(w.tree().Find("InputCanvas/StandingsButton")));
    w.game->Frame(0.016f);
    ASSERT_TRUE(ActiveAt(w, "InputCanvas/StandingsPanel"));
    const std::string troops = TextAt(w, "InputCanvas/StandingsPanel/ByTroops");
    EXPECT_NE(troops.find("1. Spain 1600000 (ally) (empire)"), std::string::npos) << troops;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(TextAt(w, "InputCanvas/StandingsPanel/Rank").rfind("You: ", 0), 0u);
    const DisplayObject& you = w.tree()[w.tree().Find("InputCanvas/StandingsPanel/Chart/Line0")];
    EXPECT_EQ(you.polyline->points.size(), 1u) << "one point: no turn played yet";
}

TEST(InfoPanels, TheEmpireLineWarnsWithinATenthOfIt) {
    PlayWorld w;
    GameScript& g = w.g();
    const int32_t line = g.RegN / 2;
    auto holdFirst = [&](int32_t count) {
        // The remaining regions go to nation 5, or to 6 if the player is 5, so the player holds
        // exactly `count`. That rival then holds at least half the map in the first case, yet no
        // warning may appear: it follows the player's own count.
        for (int32_t r = 0; r < g.RegN; ++r)
            g.PaintRegion(r, r < count ? g.MyColor : g.NationsColors[size_t(g.MyColorIndex == 5 ? 6 : 5)]);
        w.game->Frame(0.016f);
        return ActiveAt(w, "InputCanvas/EmpireWarning");
    };
    // For a line of 416, nine tenths is 374.4: this call holds 373 and stays quiet, while the next
    // rounds up to 375 and warns.
    EXPECT_FALSE(holdFirst(line * 9 / 10 - 1));
    EXPECT_TRUE(holdFirst((line * 9 + 9) / 10));
    EXPECT_NE(TextAt(w, "InputCanvas/EmpireWarning").find("every nation turns against you"), std::string::npos);
    EXPECT_TRUE(holdFirst(line + 1));
    EXPECT_NE(TextAt(w, "InputCanvas/EmpireWarning").find("You are the emerging empire"), std::string::npos);
}

TEST(InfoPanels, TheSummaryShowsOnTheEndOfGameMenu) {
    PlayWorld w;
    GameScript& g = w.g();
    w.game->Frame(0.016f);
    w.Click(g.NextTurnButton);
    EXPECT_FALSE(ActiveAt(w, "InputCanvas/GameSummary"));
    // Every region goes to another nation, leaving the player none, which DetectGameOver turns
    // into a loss.
    for (int32_t r = 0; r < g.RegN; ++r) g.PaintRegion(r, g.NationsColors[size_t(g.MyColorIndex + 1)]);
    g.DetectGameOver();
    w.game->Frame(0.016f);  // the game-over menu opens
    ASSERT_TRUE(g.youLost);
    ASSERT_TRUE(ActiveAt(w, "InputCanvas/GameSummary"));
    const std::string text = TextAt(w, "InputCanvas/GameSummary/Text");
    EXPECT_NE(text.find("Turns played: 1"), std::string::npos) << text;
    // The peak is reported, not the present count, which is zero by now.
    EXPECT_NE(text.find("Most regions held: 9 (turn 0)"), std::string::npos) << text;
    EXPECT_EQ(w.tree()[w.tree().Find("InputCanvas/GameSummary/Chart/Line0")].polyline->points.size(), 2u)
        << "the first board and the one turn";
    g.StartNewGame();
    w.game->Frame(0.016f);
    EXPECT_FALSE(ActiveAt(w, "InputCanvas/GameSummary"));
}

// No region holds more than the troop cap, so the odds never ask for more.
TEST(InfoPanels, OddsNeverAskForMoreThanARegionHolds) {
    PlayWorld w;
    GameScript& g = w.g();
    g.RegArmy[8] = kTroopCap;
    g.RegArmy[9] = kTroopCap;
    w.Tap(8);
    w.Tap(9);
    ASSERT_TRUE(g.troopsMenuOpen);
    // Cap against cap is where a search for better odds would most want to go past the limit.
    // Either answer may be -1 instead of a troop count.
    const DispatchOdds d = OddsForDispatch(g, kTroopCap, true);
    ASSERT_TRUE(d.battle);
    EXPECT_TRUE(d.evenTroops == -1 || d.evenTroops <= kTroopCap) << d.evenTroops;
    EXPECT_TRUE(d.ninetyTroops == -1 || d.ninetyTroops <= kTroopCap) << d.ninetyTroops;
}

TEST(InfoPanels, ScriptsPrintTheOddsAndTheStandings) {
    MapData map = MakeGridTestMap();
    MemoryPreferenceStore prefs;
    ScriptSession session(map, prefs, 1);
    std::vector<std::string> printed;
    ScriptRunner runner(session, [&](const std::string& l) { printed.push_back(l); });
    // Returns a copy of the lines printed by this command alone, so `odds` stays valid after later
    // commands clear the buffer.
    auto run = [&](const std::string& line) {
        printed.clear();
        std::string error;
        EXPECT_EQ(runner.RunLine(line, error), 0) << line << ": " << error;
        return printed;
    };
    run("newgame 1");
    run("frame");
    EXPECT_EQ(run("print odds"), std::vector<std::string>{"odds = none (no dispatch panel open)"});
    run("tap 8");
    run("tap 9");
    run("slider InputCanvas/TroopsToSendPanel/TroopsSlider 1");
    // Without this frame the odds would not yet reflect the slider's new position.
    run("frame");
    const std::vector<std::string> odds = run("print odds");
    ASSERT_EQ(odds.size(), 3u);
    EXPECT_EQ(odds[0].rfind("odds = win ", 0), 0u) << odds[0];
    EXPECT_EQ(odds[1].rfind("Win chance ", 0), 0u) << odds[1];
    EXPECT_EQ(odds[2].rfind("Even odds: ", 0), 0u) << odds[2];
    // Sending ends the selection, which would otherwise keep Next Turn from running and leave the
    // standings at turn 0.
    run("click InputCanvas/TroopsToSendPanel/SendButton");
    run("click InputCanvas/NextTurnButton");
    const std::vector<std::string> standings = run("print standings");
    ASSERT_GE(standings.size(), 5u);
    EXPECT_EQ(standings[0], "standings = turn 1");
    EXPECT_EQ(standings[1].rfind("rank = You: ", 0), 0u) << standings[1];
    EXPECT_EQ(standings[2].rfind("regions = 1. ", 0), 0u) << standings[2];
    EXPECT_EQ(standings[4].rfind("empire = Largest: ", 0), 0u) << standings[4];
}

}  // namespace
}  // namespace conquest
