// The end-of-turn sequence and its guard, the step timer, army growth, the end of the game and
// its menu, and the after-frame step.
#include <gtest/gtest.h>

#include <algorithm>

#include "drive/Sim.h"
#include "TurnSupport.h"

namespace conquest {
namespace {

std::vector<Color> Tints(const GameScript& g) {
    std::vector<Color> out;
    for (int32_t r = 0; r < g.RegN; ++r) out.push_back(g.RegionColor(r));
    return out;
}

// The turn timing lines among the log's (the ad service logs too).
std::vector<std::string> TimingLines(const MemoryLog& log) {
    std::vector<std::string> out;
    for (const std::string& line : log.lines)
        if (line.rfind("Time elapsed", 0) == 0) out.push_back(line);
    return out;
}

TEST(NextTurn, GuardedWhileADispatchIsUnderWayOrTheMenuIsOpen) {
    for (int guard = 0; guard < 2; ++guard) {
        TestWorld w;
        GameScript& g = w.g();
        BeginSelfPlay(g, 1);
        if (guard == 0) g.attackPlanned = true;
        else g.escapeMenuOpen = true;
        g.time1 = 0.25f;  // the previous turn's slots
        g.time15 = 0.5f;
        const std::vector<int32_t> armies = g.RegArmy;
        const std::vector<Color> tints = Tints(g);
        const uint64_t draws = g.random.Draws();
        const auto militarism = g.militarismPerCountry;
        g.NextTurn();
        EXPECT_EQ(g.RegArmy, armies);
        EXPECT_EQ(Tints(g), tints);
        EXPECT_EQ(g.random.Draws(), draws);
        EXPECT_EQ(g.militarismPerCountry, militarism);
        EXPECT_FALSE(g.gameOver);
        EXPECT_EQ(g.totalTime, 0.75f);
        EXPECT_EQ(TimingLines(w.log), std::vector<std::string>{"Time elapsed: 0.75 sec"});
    }
}

// The logged totals keep a few texts; more values than are kept, and each again, each read right.
TEST(NextTurn, LogsEachTotalAsItsShortestText) {
    const std::pair<float, const char*> cases[] = {
        {0.75f, "0.75"}, {0.001f, "0.001"}, {0.002f, "0.002"}, {1.0f / 3, "0.33333334"}, {0.013f, "0.013"}, {0.0f, "0"},
    };
    TestWorld w;
    GameScript& g = w.g();
    BeginSelfPlay(g, 1);
    g.escapeMenuOpen = true;  // the guarded turn logs the previous slots' sum
    for (int round = 0; round < 2; ++round)
        for (const auto& [total, text] : cases) {
            w.log.lines.clear();
            g.time1 = total;
            g.NextTurn();
            EXPECT_EQ(TimingLines(w.log), std::vector<std::string>{std::string("Time elapsed: ") + text + " sec"}) << total;
        }
}

TEST(NextTurn, RunsEveryStepAndLogsItsTime) {
    TestWorld w;
    GameScript& g = w.g();
    BeginSelfPlay(g, 1);
    g.difficulty = 60;  // rounds follow the difficulty the previous turn left
    g.time1 = 9;        // overwritten: every slot is measured afresh
    const std::vector<int32_t> before = g.RegArmy;
    g.NextTurn();
    EXPECT_EQ(g.rounds, 2);
    EXPECT_LT(g.difficulty, 60.0f);  // the player's 9 regions aim far lower
    EXPECT_EQ(g.shuffledCountriesList.size(), 160u);
    int grown = 0;
    for (int32_t r = 0; r < g.RegN; ++r) grown += g.RegArmy[size_t(r)] != before[size_t(r)];
    EXPECT_GT(grown, g.RegN / 2);
    for (int32_t r = 0; r < g.RegN; ++r) EXPECT_EQ(g.Rival[size_t(r)], !g.RegionIs(r, g.MyColor)) << r;
    EXPECT_EQ(g.time1, 0.0f);  // the test clock stands still
    EXPECT_EQ(TimingLines(w.log), std::vector<std::string>{"Time elapsed: 0 sec"});
}

TEST(NextTurn, TheTurnThatEndsTheGameStillRunsToTheEnd) {
    TestWorld w;
    GameScript& g = w.g();
    BeginSelfPlay(g, 1);
    PaintAll(g, g.MyColorIndex);
    g.FindRivals();
    const float militarism = g.militarismPerCountry[50];
    g.NextTurn();
    EXPECT_TRUE(g.youWon);
    EXPECT_TRUE(g.gameOver);
    EXPECT_NE(g.militarismPerCountry[50], militarism);  // the militarism step after the test ran
    EXPECT_FALSE(g.escapeMenuOpen);  // the menu waits for the next frame
}

TEST(StepTimer, MeasuresAcrossAnHourAndTheClocksWrap) {
    struct Case {
        int64_t startMs, endMs;
        float seconds;
    } cases[] = {
        {3599990, 3600010, 0.02f},                        // 59:59.990 to 00:00.010 of the next hour
        {(int64_t(1) << 32) - 5, (int64_t(1) << 32) + 11, 0.016f},  // the 32-bit reading wraps
        {1000, 3500, 2.5f},
    };
    for (const Case& c : cases) {
        TestWorld w;
        GameScript& g = w.g();
        w.clock.monotonicMs = c.startMs;
        w.clock.now = WallTime{59, 59, 990};
        g.StartTimer();
        w.clock.monotonicMs = c.endMs;
        w.clock.now = WallTime{0, 0, 10};
        EXPECT_EQ(g.TimeElapsed(), c.seconds) << c.startMs;
        EXPECT_EQ(g.waitTime, c.seconds);
        EXPECT_EQ(g.timeElapsed, int32_t(c.endMs - c.startMs));
        EXPECT_EQ(g.endTime - g.startTime, int32_t(c.endMs - c.startMs));
    }
}

TEST(GrowArmies, NativeFullDoubledByTokensForeignHalfAtLeastOne) {
    TestWorld w;
    GameScript& g = w.g();
    g.NewGame(1);
    int32_t dense = 0;  // the densest nation grows the most per turn
    for (int32_t i = 0; i < kNationCount; ++i)
        if (g.densityPerCountry[size_t(i)] > g.densityPerCountry[size_t(dense)]) dense = i;
    const int32_t r = g.everyFirstRegion[size_t(dense)];
    const int32_t occupier = dense == 5 ? 6 : 5;
    const Random start = g.random;
    auto growth = [&](int32_t holder, int32_t tokens) {
        g.PaintRegion(r, g.NationsColors[size_t(holder)]);
        g.MobilizationTokens[size_t(dense)] = tokens;
        g.RegArmy[size_t(r)] = 0;
        g.random = start;
        g.GrowArmies();
        return g.RegArmy[size_t(r)];
    };
    const int32_t full = growth(dense, 0), doubled = growth(dense, 3), half = growth(occupier, 3);
    ASSERT_GT(full, 10);
    EXPECT_EQ(doubled, 2 * full);
    EXPECT_EQ(half, full / 2);
    EXPECT_EQ(g.MobilizationTokens[size_t(dense)], 2);  // one token spent per turn
    EXPECT_EQ(g.MobilizationTokens[size_t(occupier)], 0);

    // Growth that truncates to nothing still adds one troop.
    g.regSize[size_t(r)] = 0;
    EXPECT_EQ(growth(dense, 0), 1);
    EXPECT_EQ(growth(occupier, 0), 1);
}

TEST(GrowArmies, DrawsJackpotThenFactorPerRegionAndSkipsTheJackpotForTheEmpire) {
    TestWorld w;
    GameScript& g = w.g();
    g.NewGame(1);
    g.EmpireColor = g.NationsColors[40];
    for (int32_t& a : g.RegArmy) a = 0;
    Random replay = g.random;
    g.GrowArmies();
    int jackpots = 0;
    for (int32_t r = 0; r < g.RegN; ++r) {
        const size_t i = size_t(r);
        const bool empire = g.RegionIs(r, g.EmpireColor);
        const int32_t jackpot = empire ? 1 : (replay.Range(0, g.RegN) == 1 ? 10 : 1);
        const int32_t factor = replay.Range(5, 11);
        const int32_t base = int32_t(g.regSize[i] * g.densityPerRegion[i] * float(factor));
        const int32_t growth = jackpot * base;  // every region is native-held after a new game
        ASSERT_EQ(g.RegArmy[i], growth > 1 ? growth : 1) << "region " << r;
        jackpots += jackpot == 10;
    }
    EXPECT_EQ(g.random.State(), replay.State());
    EXPECT_LT(jackpots, 10);
}

TEST(GameEnd, WonLostAndTheMenuTexts) {
    struct Case {
        bool ownEverything;
        bool won, lost;
        const char* text;
    } cases[] = {{true, true, false, "Congratulations!\nYou win!"}, {false, false, true, "Sorry!\nYou have lost!"}};
    for (const Case& c : cases) {
        TestWorld w;
        GameScript& g = w.g();
        BeginSelfPlay(g, 1);
        PaintAll(g, c.ownEverything ? g.MyColorIndex : 50);
        g.GameOverMenuOpen();  // nothing before the game is over
        EXPECT_FALSE(g.escapeMenuOpen);
        g.DetectGameOver();
        EXPECT_EQ(g.youWon, c.won);
        EXPECT_EQ(g.youLost, c.lost);
        EXPECT_TRUE(g.gameOver);
        g.GameOverMenuOpen();
        EXPECT_TRUE(g.escapeMenuOpen);
        EXPECT_TRUE(g.QuitMenu->ActiveSelf());
        EXPECT_FALSE(g.ResumeButton->ActiveSelf());
        EXPECT_TRUE(g.NewGameButton->ActiveSelf());
        EXPECT_TRUE(g.WinText->ActiveSelf());
        EXPECT_EQ(g.WinText->text->text, c.text);
        // Once ended the flags stay, whatever the map does next.
        g.PaintRegion(0, g.NationsColors[51]);
        g.PaintRegion(1, g.MyColor);
        g.DetectGameOver();
        EXPECT_TRUE(g.gameOver);
        EXPECT_EQ(g.youWon, c.won);
    }
    TestWorld w;
    GameScript& g = w.g();
    BeginSelfPlay(g, 1);
    g.DetectGameOver();
    EXPECT_FALSE(g.gameOver || g.youWon || g.youLost);
}

TEST(TroopLabels, EveryRegionShowsItsArmyInWhite) {
    TestWorld w;
    GameScript& g = w.g();
    g.RegArmy[7] = 1234;
    g.ArmyText[7]->SetTextColor(Tint{1, 0, 0, 1});
    g.PrintArmies();
    EXPECT_EQ(g.ArmyText[7]->text->text, "1234");
    EXPECT_EQ(g.ArmyText[7]->text->color, (Tint{1, 1, 1, 1}));
    EXPECT_EQ(g.ArmyText[0]->text->text, std::to_string(g.RegArmy[0]));
}

TEST(AfterFrame, SliderFractionOfTheSourceArmyAndTheSelfPlayTurn) {
    TestWorld w;
    GameScript& g = w.g();
    BeginSelfPlay(g, 1);
    g.initiatorArmy = 7;
    g.ToSendSlider->SetSliderValue(0.5f);
    const uint64_t draws = g.random.Draws();
    g.LateUpdate();
    EXPECT_EQ(g.troopsToSend, 3);
    EXPECT_EQ(g.TroopsToSendText->text->text, "3");
    EXPECT_EQ(g.random.Draws(), draws);  // no self-play without autoWar
    g.ToSendSlider->SetSliderValue(1);
    g.LateUpdate();
    EXPECT_EQ(g.troopsToSend, 7);

    g.autoWar = true;
    g.attackPlanned = true;
    g.LateUpdate();
    EXPECT_EQ(g.random.Draws(), draws);  // a dispatch under way holds the self-play turn
    g.attackPlanned = false;
    g.escapeMenuOpen = true;  // not looked at
    const std::vector<int32_t> before = g.RegArmy;
    g.LateUpdate();
    EXPECT_NE(g.RegArmy, before);
    EXPECT_EQ(g.shuffledCountriesList.size(), 160u);
    EXPECT_TRUE(TimingLines(w.log).empty());  // no timing, no log line
}

}  // namespace
}  // namespace conquest
