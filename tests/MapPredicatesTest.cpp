// The map predicates the computer nations decide by, in both predicate modes, on small
// situations painted onto the grid (region Cell(3, 4) has Cell(2, 4), Cell(3, 3), Cell(3, 5) and
// Cell(4, 4) around it).
#include <gtest/gtest.h>

#include "TurnSupport.h"

namespace conquest {
namespace {

constexpr int32_t kA = 20, kB = 30, kC = 45, kE = 40;  // nations with no part in the player's game
const int32_t X = Cell(3, 4), Up = Cell(2, 4), Left = Cell(3, 3), Right = Cell(3, 5), Down = Cell(4, 4);

TEST(MapPredicates, SizeFactorIsTheHoldersRegionCountAtLeastTwo) {
    for (bool literal : PredicateModes()) {
        TestWorld w;
        GameScript& g = w.g();
        UseLiteral(g, literal);
        PaintAll(g, kB);
        Paint(g, {X}, kA);
        EXPECT_EQ(g.AggresiveBySize(X), 2) << ModeName(literal);
        Paint(g, {Up}, kA);
        EXPECT_EQ(g.AggresiveBySize(X), 2) << ModeName(literal);
        Paint(g, {Left, Right, Cell(10, 10)}, kA);  // connected or not, all count
        EXPECT_EQ(g.AggresiveBySize(X), 5) << ModeName(literal);
        EXPECT_EQ(g.AggresiveBySize(Down), g.RegN - 5) << ModeName(literal);
    }
}

TEST(MapPredicates, PeacefulUntilHoldingAConqueredRegion) {
    for (bool literal : PredicateModes()) {
        TestWorld w;
        GameScript& g = w.g();
        UseLiteral(g, literal);
        g.NewGame(1);  // the player holds Portugal's regions 0..8; everyone else their own
        const Color a = g.NationsColors[kA];
        const int32_t foreign = g.everyFirstRegion[kB];
        EXPECT_TRUE(g.IsPeaceFulNation(a)) << ModeName(literal);
        g.PaintRegion(foreign, a);
        EXPECT_FALSE(g.IsPeaceFulNation(a)) << ModeName(literal);
        g.PaintRegion(foreign, g.NationsColors[kB]);  // retaken by its native nation
        EXPECT_TRUE(g.IsPeaceFulNation(a)) << ModeName(literal);

        // A region taken from the player since the last FindRivals does not count yet.
        g.PaintRegion(3, a);
        EXPECT_TRUE(g.IsPeaceFulNation(a)) << ModeName(literal);
        g.FindRivals();
        EXPECT_FALSE(g.IsPeaceFulNation(a)) << ModeName(literal);

        // The player's own colour counts every region it holds, Rival or not.
        g.PaintRegion(3, g.MyColor);
        g.FindRivals();
        EXPECT_TRUE(g.IsPeaceFulNation(g.MyColor)) << ModeName(literal);
        g.PaintRegion(foreign, g.MyColor);
        g.FindRivals();
        EXPECT_FALSE(g.Rival[size_t(foreign)]);
        EXPECT_FALSE(g.IsPeaceFulNation(g.MyColor)) << ModeName(literal);
        EXPECT_TRUE(g.IsPeaceFulNation(g.MoveColor)) << ModeName(literal);  // no region carries it
    }
}

TEST(MapPredicates, SafetyFollowsTheEmpireSplit) {
    struct Case {
        const char* what;
        bool empire;
        int32_t centre, neighbour;  // nations of X and of its right-hand neighbour; the rest is kB
        bool safe;
    } cases[] = {
        {"only own regions around", false, kB, kB, true},
        {"one region of another nation", false, kB, kA, false},
        {"empire: others around a non-empire region", true, kA, kC, true},
        {"empire: the empire next to a non-empire region", true, kA, kE, false},
        {"empire: non-empire regions around the empire", true, kE, kE, false},
    };
    for (bool literal : PredicateModes())
        for (const Case& c : cases) {
            TestWorld w;
            GameScript& g = w.g();
            UseLiteral(g, literal);
            PaintAll(g, kB);
            Paint(g, {X}, c.centre);
            Paint(g, {Right}, c.neighbour);
            g.empireEmerging = c.empire;
            g.EmpireColor = g.NationsColors[kE];
            EXPECT_EQ(g.IsRegionSafe(X), c.safe) << c.what << ", " << ModeName(literal);
        }
}

TEST(MapPredicates, SafetyReadsTheRowsThatListTheRegion) {
    // Row 46 does not list 45 although 45 lists 46, as in the game's table.
    auto asymmetric = [](MapData& m) {
        std::vector<int32_t>& row = m.regions[46].neighbours;
        row.erase(std::find(row.begin(), row.end(), 45));
    };
    for (bool literal : PredicateModes()) {
        TestWorld w(1, asymmetric);
        GameScript& g = w.g();
        UseLiteral(g, literal);
        PaintAll(g, kA);
        Paint(g, {46}, kB);
        EXPECT_TRUE(g.IsRegionSafe(45)) << "46 does not list 45, " << ModeName(literal);
        EXPECT_FALSE(g.IsRegionSafe(46)) << "45 lists 46, " << ModeName(literal);
        std::fill(g.RegArmy.begin(), g.RegArmy.end(), 10);
        EXPECT_FALSE(g.IsRegionOutnumbered(45)) << ModeName(literal);
        g.RegArmy[46] = 21;
        EXPECT_TRUE(g.IsRegionOutnumbered(45)) << "its own row lists 46, " << ModeName(literal);
        EXPECT_FALSE(g.IsRegionOutnumbered(46)) << ModeName(literal);
    }
}

TEST(MapPredicates, OutnumberedByMoreThanTwiceAHostileNeighbour) {
    struct Case {
        const char* what;
        bool empire;
        int32_t neighbourNation, neighbourArmy;
        bool outnumbered;
    } cases[] = {
        {"hostile 21 against 10", false, kA, 21, true},
        {"hostile 20 against 10", false, kA, 20, false},
        {"own 1000 against 10", false, kB, 1000, false},
        {"empire: another non-empire nation's 1000", true, kA, 1000, false},
        {"empire: the empire's 21", true, kE, 21, true},
    };
    for (bool literal : PredicateModes())
        for (const Case& c : cases) {
            TestWorld w;
            GameScript& g = w.g();
            UseLiteral(g, literal);
            PaintAll(g, kB);
            std::fill(g.RegArmy.begin(), g.RegArmy.end(), 0);
            Paint(g, {Down}, c.neighbourNation);
            g.RegArmy[size_t(X)] = 10;
            g.RegArmy[size_t(Down)] = c.neighbourArmy;
            g.empireEmerging = c.empire;
            g.EmpireColor = g.NationsColors[kE];
            EXPECT_EQ(g.IsRegionOutnumbered(X), c.outnumbered) << c.what << ", " << ModeName(literal);
        }
}

TEST(MapPredicates, RegionsOccupiedCountsOthersOnlyAmongRivals) {
    for (bool literal : PredicateModes()) {
        TestWorld w;
        GameScript& g = w.g();
        UseLiteral(g, literal);
        g.NewGame(1);
        const Color a = g.NationsColors[kA];
        const int32_t own = g.LastRegionOf(kA) - g.everyFirstRegion[kA] + 1;
        EXPECT_EQ(g.RegionsOccupied(g.MyColor), 9) << ModeName(literal);
        EXPECT_EQ(g.RegionsOccupied(a), own) << ModeName(literal);
        g.PaintRegion(3, a);         // taken from the player: not a Rival region yet
        g.PaintRegion(100, g.MyColor);  // taken by the player: counted at once
        EXPECT_EQ(g.RegionsOccupied(a), own) << ModeName(literal);
        EXPECT_EQ(g.RegionsOccupied(g.MyColor), 9) << ModeName(literal);
        g.FindRivals();
        EXPECT_EQ(g.RegionsOccupied(a), own + 1) << ModeName(literal);
        EXPECT_EQ(g.RegionsOccupied(g.MoveColor), 0) << ModeName(literal);
    }
}

TEST(MapPredicates, PlayerIsTheEmpireOnlyWhileOneEmerges) {
    TestWorld w;
    GameScript& g = w.g();
    g.NewGame(1);
    g.EmpireColor = g.MyColor;
    EXPECT_FALSE(g.PlayerIsEmire());
    g.empireEmerging = true;
    EXPECT_TRUE(g.PlayerIsEmire());
    g.EmpireColor = g.NationsColors[kE];
    EXPECT_FALSE(g.PlayerIsEmire());
}

}  // namespace
}  // namespace conquest
