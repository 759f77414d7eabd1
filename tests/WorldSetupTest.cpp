// The world as start-up and New Game leave it: nation table, ownership queries, armies,
// militarism, the player's nation, difficulty and rounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "TestWorld.h"

namespace conquest {
namespace {

// A region's owner is known by its colour, so two nations with one colour could not be told apart.
// The colours must also avoid those with another meaning: the highlight, the empty ally slot, and
// the white that the player has before choosing a nation.
TEST(NationTable, ColoursAreDistinctOpaqueAndFindTheirNation) {
    TestWorld w;
    GameScript& g = w.g();
    std::set<uint32_t> seen;
    for (int32_t i = 0; i < kNationCount; ++i) {
        Color c = g.NationsColors[size_t(i)];
        EXPECT_EQ(c.a, 255) << g.CountryName[size_t(i)];
        EXPECT_NE(c, g.MoveColor);
        EXPECT_NE(c, g.NullColor);
        EXPECT_NE(c, (Color{255, 255, 255, 255}));
        // insert reports false in second when the packed colour was already there, which names the
        // later of the two nations.
        EXPECT_TRUE(seen.insert(ToRgba(c)).second) << "shared colour: " << g.CountryName[size_t(i)];
        EXPECT_EQ(g.ColorToNationID(c), i);
    }
    EXPECT_EQ(g.ColorToNationID(g.MoveColor), kNoNation);
    EXPECT_EQ(g.ColorToNationID(Color{1, 2, 3, 255}), kNoNation);
    EXPECT_EQ(g.CountryName[23], "Albania");
    EXPECT_EQ(ToHex(g.NationsColors[0]), "CCBE14FF");
    EXPECT_EQ(ToHex(g.MadagascarColor), "3DBF3EFF");
}

// Counts how many nations claim each region. LastRegionOf is inclusive; a gap between ranges would
// leave a 0 and an overlap a 2.
TEST(NationTable, RangesCoverEveryRegionOnce) {
    TestWorld w;
    GameScript& g = w.g();
    std::vector<int> owners(size_t(g.RegN), 0);
    for (int32_t i = 0; i < kNationCount; ++i)
        for (int32_t r = g.everyFirstRegion[size_t(i)]; r <= g.LastRegionOf(i); ++r) ++owners[size_t(r)];
    for (int32_t r = 0; r < g.RegN; ++r) EXPECT_EQ(owners[size_t(r)], 1) << "region " << r;
    // The last nation holds 827 to 831, five regions, which ends exactly at the last of the 832.
    EXPECT_EQ(g.everyFirstRegion[159], 827);
    EXPECT_EQ(g.LastRegionOf(159), 831);
}

TEST(StartUp, LeavesAWorldBehindTheOpenMenu) {
    TestWorld w;
    GameScript& g = w.g();
    ASSERT_EQ(g.RegN, 832);
    for (int32_t i = 0; i < kNationCount; ++i)
        for (int32_t r = g.everyFirstRegion[size_t(i)]; r <= g.LastRegionOf(i); ++r) {
            ASSERT_TRUE(g.RegionIs(r, g.NationsColors[size_t(i)])) << "region " << r;
            EXPECT_EQ(g.RegNativeColor[size_t(r)], g.NationsColors[size_t(i)]);
            // The country table holds a hundred times the density used for armies: 111 there gives
            // 1.11 here.
            EXPECT_FLOAT_EQ(g.densityPerRegion[size_t(r)], g.densityPerCountry[size_t(i)] / 100);
        }
    // With no nation chosen yet, every region is a rival's.
    EXPECT_TRUE(std::all_of(g.Rival.begin(), g.Rival.end(), [](bool b) { return b; }));
    EXPECT_TRUE(std::any_of(g.RegArmy.begin(), g.RegArmy.end(), [](int32_t a) { return a > 0; }));
    EXPECT_EQ(g.militaryPower, std::vector<float>(160, 100.0f));
    EXPECT_EQ(g.MobilizationTokens, std::vector<int32_t>(160, 0));
    // White marks that no nation is chosen. The index cannot tell, because 0 is also Portugal's.
    EXPECT_EQ(g.MyColor, (Color{255, 255, 255, 255}));
    EXPECT_EQ(g.MyColorIndex, 0);
    for (const Color& slot : g.myAllies) EXPECT_EQ(slot, g.NullColor);

    DisplayTree& t = w.tree();
    EXPECT_FALSE(g.ToSendPanel->ActiveSelf());
    // The children's own flags are checked, since a child left active would appear as soon as the
    // panel opens.
    for (ObjId c : g.ToSendPanel->Children()) EXPECT_FALSE(t[c].ActiveSelf()) << t[c].Name();
    EXPECT_FALSE(g.WinText->ActiveSelf());
    EXPECT_FALSE(g.StrongholdButton->ActiveSelf());
    EXPECT_FALSE(g.GatherTroopsButton->ActiveSelf());
    EXPECT_FALSE(g.CancelButton->ActiveSelf());
    EXPECT_TRUE(g.escapeMenuOpen);
    EXPECT_TRUE(g.QuitMenu->ActiveInHierarchy());

    const std::vector<std::string>& options = g.CountriesDropdown->dropdown->options;
    // One entry for the random choice and one for each of the 160 nations. The list goes by name,
    // not by the nation table: Albania is option 2 here but nation 23 there.
    ASSERT_EQ(options.size(), 161u);
    EXPECT_EQ(options[0], "Random Nation");
    EXPECT_EQ(options[1], "Afhganistan");
    EXPECT_EQ(options[2], "Albania");
    EXPECT_EQ(options[3], "Algeria");
    EXPECT_EQ(options.back(), "Zimbabwe");
    EXPECT_EQ(g.PowerText->text->text, "Army Power: 100%");
}

// A handler registered twice would run twice for one tap, and a missing one would leave the button
// dead.
TEST(StartUp, EveryButtonHasExactlyOneHandler) {
    TestWorld w;
    GameScript& g = w.g();
    for (DisplayObject* b : {g.SendButton, g.NextTurnButton, g.GatherTroopsButton, g.AllianceButton, g.ResumeButton,
                             g.NewGameButton, g.QuitButton, g.ReqruitButton, g.MenuButton, g.SendMenuCloseButton,
                             g.StrongholdButton, g.CancelButton})
        EXPECT_EQ(b->button->onClick.size(), 1u) << b->Name();
    for (int32_t r = 0; r < g.RegN; ++r) EXPECT_EQ(g.RegButton[size_t(r)]->button->onClick.size(), 1u);
    EXPECT_EQ(g.buttonSelects.size(), size_t(g.RegN));
}

TEST(StartUp, ArmiesFollowTheTroopRectDensityAndDrawOrder) {
    // Region 0 is 0 wide; region 1's troop rectangle is 1000 x 500. Replay the draws the armies
    // make, in order: for each region the jackpot draw, then the factor.
    TestWorld w(7, [](MapData& m) {
        // Width and troop rectangle both become zero, so the area and with it the army is 0
        // whatever factor is drawn.
        m.regions[0].width = 0;
        m.regions[0].troopX1 = m.regions[0].troopX0;
        m.regions[1].troopX1 = m.regions[1].troopX0 + 1000;
        m.regions[1].troopY1 = m.regions[1].troopY0 + 500;
    });
    GameScript& g = w.g();
    // Same seed as the world above. A draw taken from the armies' generator before or between
    // these would shift all that follow and break the comparison.
    Random replay(7);
    int jackpots = 0;
    for (int32_t r = 0; r < g.RegN; ++r) {
        // 832 / 10 is 83 in integer division and the upper end is exclusive, so one value in 83
        // multiplies the army by ten.
        int32_t j = replay.Range(0, 832 / 10) == 1 ? 10 : 1;
        // Drawn even for a region without area, which keeps the later regions in step.
        int32_t k = replay.Range(5, 11);
        const MapRegion& m = w.map.regions[size_t(r)];
        float inner = (m.troopX1 - m.troopX0) * (m.troopY1 - m.troopY0);
        inner = inner / 100000 * g.densityPerRegion[size_t(r)] * 100 * float(k);
        // The fraction is dropped before the jackpot multiplies: 99.9 with a jackpot gives 990,
        // not 999.
        ASSERT_EQ(g.RegArmy[size_t(r)], j * int32_t(inner)) << "region " << r;
        jackpots += j == 10;
    }
    EXPECT_EQ(g.RegArmy[0], 0);
    EXPECT_GT(jackpots, 0);  // the seed was chosen so that some region won the jackpot
    // 1000 x 500 at Portugal's density 1.11: 5 x 1.11 x 100 x k, k in 5..10.
    EXPECT_GE(g.RegArmy[1], 2775);
    // 5550 is the largest army without the jackpot, at k = 10; the factor 10 allows for a jackpot
    // in this region.
    EXPECT_LE(g.RegArmy[1], 10 * 5550);
}

// A Log whose lines reach stderr, where a death test can read them.
class StderrLines : public Log {
public:
    void Line(const std::string& line) override { std::fprintf(stderr, "%s\n", line.c_str()); }
};

TEST(StartUpDeathTest, ContentMissingAnObjectIsReportedThroughTheLog) {
    // In this style the child process runs the test binary anew up to the death statement, instead
    // of going on from a fork of the running process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            TestWorld w(1, {}, false);
            StderrLines log;
            GameOptions options;
            Game game(w.map, HostServices{w.prefs, w.audio, w.ads, w.clock, log}, options);
            game.tree.Destroy(game.tree.Find("InputCanvas/Flag/Flag"));
            game.Start();
        },
        "interface content lacks \"InputCanvas/Flag/Flag\"");
}

// Equal seeds must agree both after start-up and after a new game, so the draws made by NewGame
// are covered as well.
TEST(StartUp, SameSeedSameWorld) {
    TestWorld a(42), b(42), c(43);
    EXPECT_EQ(a.g().RegArmy, b.g().RegArmy);
    EXPECT_EQ(a.g().militarismPerCountry, b.g().militarismPerCountry);
    // 0 asks for a random nation, so the nation drawn is part of what must repeat.
    a.g().NewGame(0);
    b.g().NewGame(0);
    EXPECT_EQ(a.g().MyColorIndex, b.g().MyColorIndex);
    EXPECT_EQ(a.g().RegArmy, b.g().RegArmy);
    EXPECT_EQ(a.g().peaceNum, b.g().peaceNum);
    EXPECT_NE(a.g().RegArmy, c.g().RegArmy);
}

// The first colour is looked up among the player's allies, and the second must be the player's
// own. Swapping the arguments therefore changes the answer.
TEST(Ownership, IsAllyIsDirectional) {
    TestWorld w;
    GameScript& g = w.g();
    g.NewGame(1);
    Color ally = g.NationsColors[42];
    for (int32_t i = 0; i < kNationCount; ++i) EXPECT_FALSE(g.IsAlly(g.NationsColors[size_t(i)], g.MyColor));
    // Slot 3 is filled while the ones before it are empty: an empty slot must not end the search.
    g.myAllies[3] = ally;
    EXPECT_TRUE(g.IsAlly(ally, g.MyColor));
    EXPECT_FALSE(g.IsAlly(ally, g.NationsColors[7]));  // second colour is not the player's
    EXPECT_FALSE(g.IsAlly(g.MyColor, ally));
}

TEST(Ownership, IsNeighbourReadsOnlyTheFirstRegionsRow) {
    TestWorld w;
    GameScript& g = w.g();
    // The rows are replaced with known ones, so the answers do not depend on the map. Row 45 lists
    // 46 but row 46 lacks 45, which makes the relation hold in one direction only.
    g.Territory[0] = {1, 14};
    g.Territory[1] = {0, 2, 3, 14};
    g.Territory[45] = {38, 44, 46};
    g.Territory[46] = {44, 47, 48};
    EXPECT_TRUE(g.IsNeighbour(45, 46));
    EXPECT_FALSE(g.IsNeighbour(46, 45));
    EXPECT_TRUE(g.IsNeighbour(0, 1));
    EXPECT_TRUE(g.IsNeighbour(1, 0));
    EXPECT_FALSE(g.IsNeighbour(0, 2));
}

TEST(Ownership, AHighlightedRegionBelongsToNoNation) {
    TestWorld w;
    GameScript& g = w.g();
    g.NewGame(1);
    // Region 3 is one of the player's, 0 to 8. Ownership is read from the colour, so while it is
    // highlighted FindRivals counts it as a rival's, unlike its neighbour 2.
    g.PaintRegion(3, g.MoveColor);
    g.FindRivals();
    EXPECT_TRUE(g.Rival[3]);
    EXPECT_FALSE(g.Rival[2]);
    EXPECT_EQ(g.ColorToNationID(g.RegionColor(3)), kNoNation);
}

// NewGame takes the nation's index plus one, because 0 means random: 1 gives nation 0 and 24 gives
// nation 23.
TEST(NewGame, ChosenNationAndStartingDifficulty) {
    TestWorld w;
    GameScript& g = w.g();
    g.myAllies[5] = g.NationsColors[9];
    // A value no fresh start would give, so that one carried over from the earlier game would be
    // noticed.
    g.difficulty = 77;
    g.NewGame(1);
    EXPECT_EQ(g.MyColorIndex, 0);
    EXPECT_EQ(g.CountryName[size_t(g.MyColorIndex)], "Portugal");
    for (int32_t r = 0; r < g.RegN; ++r) EXPECT_EQ(g.Rival[size_t(r)], r > 8) << r;
    EXPECT_EQ(g.RegionsOccupied(g.MyColor), 9);
    // The player's 9 regions count 100 each, and half the map is 416: 900 / 416 is 2.16, whose
    // fraction is dropped.
    EXPECT_EQ(g.difficulty, 2.0f);  // 900 / 416
    EXPECT_EQ(g.myAllies[5], g.NationsColors[9]);  // alliances outlive a new game
    EXPECT_TRUE(g.needToMoveCamera);
    EXPECT_GE(g.peaceNum, 25);
    EXPECT_LE(g.peaceNum, 499);

    g.NewGame(24);
    EXPECT_EQ(g.CountryName[size_t(g.MyColorIndex)], "Albania");
    EXPECT_EQ(g.MyColor, g.AlbaniaColor);
}

TEST(NewGame, RepaintsAndClearsAnEarlierGame) {
    TestWorld w;
    GameScript& g = w.g();
    g.NewGame(1);
    // Region 100 is given every trace of an earlier game: the player's colour, a stronghold and
    // its tower.
    g.PaintRegion(100, g.MyColor);
    g.RegStronghold[100] = true;
    g.InstantiateTowers(100);
    g.youLost = g.gameOver = true;
    g.NewGame(1);
    EXPECT_TRUE(g.RegionIs(100, g.NationsColors[15]));  // Poland's again
    EXPECT_FALSE(g.RegStronghold[100]);
    // Clearing the stronghold flag is not enough; the tower object must leave the tree too.
    EXPECT_EQ(w.tree().Find("Canvas/Map/100/Tower(Clone)"), kNoObject);
    EXPECT_FALSE(g.youLost || g.gameOver || g.youWon);
}

TEST(NewGame, RandomNationIsUniform) {
    TestWorld w;
    GameScript& g = w.g();
    std::vector<int> hits(kNationCount, 0);
    // 32000 draws, an average of 200 for each of the 160 nations.
    const int draws = 160 * 200;
    for (int i = 0; i < draws; ++i) {
        g.PlayerRandomNation(0);
        ASSERT_EQ(g.randNat, g.MyColorIndex);
        ++hits[size_t(g.MyColorIndex)];
    }
    // 200 expected per nation; a fair draw stays well inside these bounds.
    for (int h : hits) {
        // The spread of a fair count is about 14, the square root of 200, so the bounds 70 away
        // are roughly five times that.
        EXPECT_GT(h, 130);
        EXPECT_LT(h, 270);
    }
}

TEST(Difficulty, FollowsThePlayersShareOfTheMap) {
    TestWorld w;
    GameScript& g = w.g();
    g.NewGame(1);
    // Gives the player the first count regions and all others to the last nation, so the share
    // owned is exact.
    auto own = [&g](int count) {
        for (int32_t r = 0; r < g.RegN; ++r) g.PaintRegion(r, r < count ? g.MyColor : g.NationsColors[159]);
    };
    // The goal is the owned regions times 100 over 208, a quarter of the map, held between 1 and
    // 100. Upward the difficulty covers nine tenths of the distance: 40 + 0.9 x 60 = 94. Downward
    // it covers one tenth: 40 - 0.1 x 39 = 36.1.
    struct Case {
        int owned;
        float from, expected;
    } cases[] = {
        {208, 40, 94},   // aims at 100: nine tenths of the way up
        {400, 40, 94},   // more than a quarter still aims at 100
        {0, 40, 36.1f},  // aims at 1: one tenth of the way down
        {104, 50, 50},   // 10400 / 208 = 50: unchanged
    };
    for (const Case& c : cases) {
        own(c.owned);
        // Set anew for each case, since the result depends on the difficulty before it.
        g.difficulty = c.from;
        g.SetGameDifficulty();
        EXPECT_FLOAT_EQ(g.difficulty, c.expected) << c.owned << " regions from " << c.from;
    }
}

TEST(Difficulty, RoundsFromDifficulty) {
    TestWorld w;
    GameScript& g = w.g();
    struct Case {
        float difficulty;
        int rounds;
    } cases[] = {{1, 1}, {40, 1}, {59.99f, 1}, {60, 2}, {90, 2}, {90.1f, 3}, {91, 3}, {100, 3}};
    // The cases sit on both sides of each limit: 60 itself already gives two rounds, while 90
    // still gives two and only a value above it three.
    for (const Case& c : cases) {
        g.difficulty = c.difficulty;
        g.CalculateRounds();
        EXPECT_EQ(g.rounds, c.rounds) << c.difficulty;
    }
}

TEST(NewGame, PeaceNumberStaysInRange) {
    TestWorld w;
    GameScript& g = w.g();
    bool changed = false;
    for (int i = 0; i < 20000; ++i) {
        int before = g.peaceNum;
        g.GeneratePeaceNum();
        changed |= g.peaceNum != before;
        // 0 is a permitted result beside the range 25 to 499; nothing between 1 and 24 is.
        if (g.peaceNum != 0) {
            ASSERT_TRUE(g.peaceNum >= 25 && g.peaceNum <= 499) << g.peaceNum;
        }
    }
    // Without this, a generator that left the number alone would pass the loop.
    EXPECT_TRUE(changed);
}

TEST(Militarism, DrawnPerNationWithChinaAndIndiaFixed) {
    TestWorld w;
    GameScript& g = w.g();
    for (int32_t i = 0; i < kNationCount; ++i) {
        // These two nations are fixed at 20, well above the 0.01 to 3 drawn for the others, so the
        // range check cannot apply to them.
        if (i == 63 || i == 66) {
            EXPECT_EQ(g.militarismPerCountry[size_t(i)], 20.0f);
        } else {
            EXPECT_GE(g.militarismPerCountry[size_t(i)], 0.01f);
            EXPECT_LE(g.militarismPerCountry[size_t(i)], 3.0f);
        }
    }
}

}  // namespace
}  // namespace conquest
