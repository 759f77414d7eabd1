// Gathering the connected territory's troops, and building and demolishing strongholds, through
// the Gather and Stronghold buttons of a selected source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PlayWorld.h"

namespace conquest {
namespace {

void ExpectSelectionEnded(PlayWorld& w, const char* what) {
    GameScript& g = w.g();
    EXPECT_FALSE(g.attackPlanned) << what;
    EXPECT_FALSE(g.targetsRed) << what;
    EXPECT_EQ(g.attackInitiator, kNoRegion) << what;
    for (int32_t r = 0; r < g.RegN; ++r) ASSERT_FALSE(g.RegionIs(r, g.MoveColor)) << what << ": region " << r;
    EXPECT_FALSE(g.GatherTroopsButton->ActiveSelf()) << what;
    EXPECT_FALSE(g.StrongholdButton->ActiveSelf()) << what;
    EXPECT_FALSE(g.CancelButton->ActiveSelf()) << what;
}

// Portugal holds 0..8 in a row; every region starts with 10 troops.
PlayWorld& Tens(PlayWorld& w) {
    std::fill(w.g().RegArmy.begin(), w.g().RegArmy.end(), 10);
    return w;
}

TEST(Gathering, StopsAtAnEnemyAndPassesAStrongholdBy) {
    PlayWorld w;
    GameScript& g = Tens(w).g();
    w.Give(5, 1);                // Spain cuts the row after 4
    g.RegStronghold[2] = true;   // keeps its troops, but the walk goes on through it
    w.Tap(0);
    w.Click(g.GatherTroopsButton);
    EXPECT_EQ(g.RegArmy[0], 10 + 10 + 10 + 10);  // 1, 3 and 4
    EXPECT_EQ(g.RegArmy[1], 0);
    EXPECT_EQ(g.RegArmy[2], 10);
    EXPECT_EQ(g.RegArmy[3], 0);
    EXPECT_EQ(g.RegArmy[4], 0);
    for (int32_t r = 5; r <= 8; ++r) EXPECT_EQ(g.RegArmy[r], 10) << r;
    EXPECT_EQ(g.RegArmy[32], 10);  // France's neighbour is untouched
    EXPECT_EQ(g.allNeighbouringRegions, (std::vector<int32_t>{1, 2, 3, 4}));
    ExpectSelectionEnded(w, "after gathering");
}

TEST(Gathering, ReadsThePlayersTerritoryAsOfTheLastRivalCheck) {
    PlayWorld w;
    GameScript& g = Tens(w).g();
    g.PaintRegion(32, g.MyColor);     // taken since the last check: not yet the player's territory
    g.PaintRegion(1, g.SpainColor);  // handed away since: still counted
    w.Tap(2);
    w.Click(g.GatherTroopsButton);
    EXPECT_EQ(g.RegArmy[32], 10);
    EXPECT_EQ(g.RegArmy[1], 0);
    EXPECT_EQ(g.RegArmy[2], 10 * 9);  // 0, 1 and 3..8
}

TEST(Gathering, ASourceAloneKeepsItsArmyAndEndsTheSelection) {
    PlayWorld w;
    GameScript& g = Tens(w).g();
    w.Give(1, 1);
    w.Tap(0);
    w.Click(g.GatherTroopsButton);
    EXPECT_EQ(g.RegArmy[0], 10);
    EXPECT_TRUE(g.allNeighbouringRegions.empty());
    EXPECT_TRUE(g.RegionIs(1, g.SpainColor));
    EXPECT_TRUE(g.RegionIs(32, g.FranceColor));
    ExpectSelectionEnded(w, "gathering alone");
}

TEST(Gathering, AComputerTerritoryIsItsConnectedSameColouredRegions) {
    PlayWorld w;
    GameScript& g = w.g();
    w.Give(12, 2);  // France splits Spain's row 9..24 after 11
    g.PopulateConnectedRegionsList(10);
    EXPECT_EQ(g.allNeighbouringRegions, (std::vector<int32_t>{9, 11}));  // 10 itself is never listed
}

TEST(Strongholds, BuildForExactlyAThousandThenDemolish) {
    PlayWorld w;
    GameScript& g = w.g();
    DisplayTree& t = w.tree();
    g.RegArmy[3] = 1000;
    w.Tap(3);
    ASSERT_TRUE(g.StrongholdButton->ActiveSelf());
    EXPECT_EQ(g.StrongholdButton->button->picture, g.StrongholdOn);
    w.Click(g.StrongholdButton);
    EXPECT_EQ(g.RegArmy[3], 0);
    EXPECT_TRUE(g.RegStronghold[3]);
    const ObjId tower = t.Find("Canvas/Map/3/Tower(Clone)");
    ASSERT_NE(tower, kNoObject);
    EXPECT_EQ(g.RegionImage[3]->Child(0), tower);  // beneath the troop label
    EXPECT_TRUE(NearlyEqual(t[tower].WorldPosition(), g.ArmyText[3]->WorldPosition()));
    // Sized to its region: within the region's box, smaller than the template there.
    const Vec3 at = t[tower].WorldPosition(), box = g.RegButton[3]->WorldPosition();
    const Vec2 size = t[tower].Size(), boxSize = g.RegButton[3]->Size(), largest = t[g.towerTemplate].Size();
    EXPECT_GT(size.y, 0.0f);
    EXPECT_LT(size.y, largest.y);
    EXPECT_LE(std::abs(at.x - box.x) + size.x / 2, boxSize.x / 2);
    EXPECT_LE(std::abs(at.y - box.y) + size.y / 2, boxSize.y / 2);
    ExpectSelectionEnded(w, "after building");

    g.RegArmy[3] = 40;
    w.Tap(3);
    ASSERT_TRUE(g.StrongholdButton->ActiveSelf());  // shown for a stronghold whatever the troops
    EXPECT_EQ(g.StrongholdButton->button->picture, g.StrongholdOff);
    w.Click(g.StrongholdButton);
    EXPECT_EQ(g.RegArmy[3], 40);  // no refund
    EXPECT_FALSE(g.RegStronghold[3]);
    EXPECT_EQ(t.Find("Canvas/Map/3/Tower(Clone)"), kNoObject);
    ExpectSelectionEnded(w, "after demolishing");

    w.Tap(3);
    EXPECT_FALSE(g.StrongholdButton->ActiveSelf());
    EXPECT_EQ(g.StrongholdButton->button->picture, g.StrongholdOn);
}

// The site can lose troops after the button was shown (a drag can empty it).
TEST(Strongholds, ASiteThatCanNoLongerPayIsNotFortified) {
    PlayWorld w;
    GameScript& g = w.g();
    g.RegArmy[3] = 1500;
    w.Tap(3);
    ASSERT_TRUE(g.StrongholdButton->ActiveSelf());
    g.RegArmy[3] = 999;
    w.Click(g.StrongholdButton);
    EXPECT_EQ(g.RegArmy[3], 999);
    EXPECT_FALSE(g.RegStronghold[3]);
    EXPECT_EQ(w.tree().Find("Canvas/Map/3/Tower(Clone)"), kNoObject);
}

// A source that no row lists paints nothing, so the hand-over forgets it while the command
// buttons stay: they must then do nothing rather than act on "no region".
TEST(Strongholds, CommandButtonsOfAForgottenSourceDoNothing) {
    PlayWorld w(1, 1, [](MapData& m) {
        for (MapRegion& r : m.regions)
            r.neighbours.erase(std::remove(r.neighbours.begin(), r.neighbours.end(), 4), r.neighbours.end());
    });
    GameScript& g = Tens(w).g();
    g.RegArmy[4] = 2000;
    w.Tap(4);
    ASSERT_EQ(g.attackInitiator, kNoRegion);
    ASSERT_TRUE(g.StrongholdButton->ActiveSelf());
    ASSERT_TRUE(g.GatherTroopsButton->ActiveSelf());
    w.Click(g.StrongholdButton);
    w.Click(g.GatherTroopsButton);
    EXPECT_EQ(g.RegArmy[4], 2000);
    EXPECT_EQ(g.RegArmy[3], 10);
    EXPECT_TRUE(std::none_of(g.RegStronghold.begin(), g.RegStronghold.end(), [](bool b) { return b; }));
}

TEST(Strongholds, AConqueredStrongholdStaysWithTheRegion) {
    PlayWorld w;
    GameScript& g = w.g();
    g.RegArmy[9] = 1200;
    g.BuildStronghold(9);  // Spain fortifies its region 9
    g.RegArmy[8] = 100000;
    g.RegArmy[9] = 1;
    w.Tap(8);
    w.Tap(9);
    g.troopsToSend = 100000;
    w.Click(g.SendButton);
    ASSERT_TRUE(g.RegionIs(9, g.MyColor));
    EXPECT_TRUE(g.RegStronghold[9]);
    EXPECT_NE(w.tree().Find("Canvas/Map/9/Tower(Clone)"), kNoObject);
}

}  // namespace
}  // namespace conquest
