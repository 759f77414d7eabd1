// The computer nations' turn: the nation order, the number of passes, and who is handed to the
// attack decision.
#include <gtest/gtest.h>

#include <set>

#include "TurnSupport.h"

namespace conquest {
namespace {

constexpr int32_t kA = 20, kThird = 30;

// Draws the nation order takes from this generator state.
uint64_t OrderDraws(Random r, std::vector<int32_t>* order = nullptr) {
    std::set<int32_t> seen;
    uint64_t draws = 0;
    while (seen.size() < size_t(kNationCount)) {
        int32_t n = r.Range(0, kNationCount);
        ++draws;
        if (seen.insert(n).second && order) order->push_back(n);
    }
    return draws;
}

TEST(AITurn, EveryNationOnceInTheOrderOfItsDraws) {
    TestWorld w(21);
    GameScript& g = w.g();
    PaintAll(g, kA);
    g.FindRivals();
    for (int turn = 0; turn < 3; ++turn) {
        std::vector<int32_t> expected;
        OrderDraws(g.random, &expected);
        g.AITurn();
        EXPECT_EQ(g.shuffledCountriesList, expected);
        std::set<int32_t> distinct(g.shuffledCountriesList.begin(), g.shuffledCountriesList.end());
        EXPECT_EQ(distinct.size(), 160u);
        EXPECT_EQ(*distinct.begin(), 0);
        EXPECT_EQ(*distinct.rbegin(), 159);
    }
}

TEST(AITurn, PassesAreRoundsOverMilitarismBetweenOneAndNine) {
    // One nation holds the whole map, every army is equal and no region asks for help: each pair
    // then costs exactly two draws (caution and the one-in-three), so draws count the passes.
    struct Case {
        int32_t rounds;
        float militarism;
        int passes;
    } cases[] = {{1, 20, 1}, {1, 3, 1}, {1, 0.2f, 5}, {2, 0.01f, 9}, {3, 0.5f, 6}};
    for (bool literal : PredicateModes())
        for (const Case& c : cases) {
            TestWorld w(4);
            GameScript& g = w.g();
            UseLiteral(g, literal);
            PaintAll(g, kA);
            g.MyColor = g.NationsColors[0];  // a player with no region: every region is a Rival
            g.FindRivals();
            std::fill(g.RegArmy.begin(), g.RegArmy.end(), 100);
            g.rounds = c.rounds;
            g.militarismPerCountry[kA] = c.militarism;
            size_t entries = 0;
            for (const auto& row : g.Territory) entries += row.size();
            const uint64_t before = g.random.Draws(), order = OrderDraws(g.random);
            g.AITurn();
            EXPECT_EQ(g.random.Draws() - before - order, uint64_t(c.passes) * 2 * entries)
                << "rounds " << c.rounds << ", militarism " << c.militarism << ", " << ModeName(literal);
            EXPECT_EQ(g.RegArmy, std::vector<int32_t>(size_t(g.RegN), 100));
        }
}

TEST(AITurn, AnAllyOfThePlayerLeavesThePlayersRegionsAlone) {
    // Nation A surrounds a region of the player and one of a third nation, both empty and both
    // A's start-up regions: every roll (one in two) would take them.
    const int32_t mine = Cell(5, 5), third = Cell(5, 7);
    for (bool allied : {true, false})
        for (bool literal : PredicateModes()) {
            TestWorld w(8);
            GameScript& g = w.g();
            UseLiteral(g, literal);
            g.NewGame(1);
            PaintAll(g, kA);
            Paint(g, {mine}, g.MyColorIndex);
            Paint(g, {third}, kThird);
            for (Color& c : g.RegNativeColor) c = g.NationsColors[kA];
            g.RebuildDerivedIndexes();
            std::fill(g.RegArmy.begin(), g.RegArmy.end(), 1000);
            g.RegArmy[size_t(mine)] = g.RegArmy[size_t(third)] = 0;
            g.difficulty = 1;
            g.militarismPerCountry[kA] = 0.34f;  // two passes
            if (allied) g.myAllies[7] = g.NationsColors[kA];
            for (int turn = 0; turn < 3; ++turn) {
                g.FindRivals();
                g.AITurn();
            }
            EXPECT_EQ(g.RegionIs(mine, g.MyColor), allied) << (allied ? "allied, " : "not allied, ") << ModeName(literal);
            EXPECT_TRUE(g.RegionIs(third, g.NationsColors[kA])) << ModeName(literal);
        }
}

}  // namespace
}  // namespace conquest
