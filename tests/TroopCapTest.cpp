// Troops saturate at kTroopCap: the turn, the player's orders and the real-to-integer conversions
// stay defined however large the armies grow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "PlayWorld.h"
#include "world/Troops.h"

namespace conquest {
namespace {

// The tests push armies to kTroopCap or just below it, run turns or give orders, and check the
// resulting counts. ExpectWithinCap scans the whole map and stops at the first region outside 0 to
// kTroopCap; its ASSERT leaves only this helper, so the calling test goes on. The last test needs
// no world and feeds RealToInt directly.
void ExpectWithinCap(const GameScript& g, const char* what) {
    for (int32_t r = 0; r < g.RegN; ++r) {
        ASSERT_GE(g.RegArmy[size_t(r)], 0) << what << ": region " << r;
        ASSERT_LE(g.RegArmy[size_t(r)], kTroopCap) << what << ": region " << r;
    }
}

TEST(TroopCap, TurnsOfAWorldAtTheCapStayWithinIt) {
    PlayWorld w(1, 7);
    GameScript& g = w.g();
    // A few full regions far apart (two full armies fighting each other take ages of exchanges),
    // one of them fortified so that its defence multiplies.
    for (int32_t r : {100, 300, 500, 700}) g.RegArmy[size_t(r)] = kTroopCap;
    g.RegStronghold[300] = true;
    // Checking after each turn catches a count that leaves the range and returns to it later.
    for (int turn = 0; turn < 3; ++turn) {
        g.NextTurn();
        ExpectWithinCap(g, "after a turn");
    }
    // Growth tops a full region up to the cap rather than wrapping it.
    EXPECT_EQ(*std::max_element(g.RegArmy.begin(), g.RegArmy.end()), kTroopCap);
}

TEST(TroopCap, OrdersIntoAFullRegionSaturate) {
    {
        SCOPED_TRACE("gather");
        PlayWorld w;
        GameScript& g = w.g();
        // With every region full nothing more fits into 0, yet its neighbour 1 is still emptied:
        // the surplus is lost, not returned.
        std::fill(g.RegArmy.begin(), g.RegArmy.end(), kTroopCap);
        w.Tap(0);
        w.Click(g.GatherTroopsButton);
        EXPECT_EQ(g.RegArmy[0], kTroopCap);
        EXPECT_EQ(g.RegArmy[1], 0);
    }
    {
        SCOPED_TRACE("relocation");
        PlayWorld w;
        GameScript& g = w.g();
        g.RegArmy[0] = kTroopCap;
        // Only 5 troops fit, but the source pays for the whole order and ends at 0.
        g.RegArmy[1] = kTroopCap - 5;
        w.Tap(0);
        w.Tap(1);
        g.troopsToSend = kTroopCap;
        w.Click(g.SendButton);
        EXPECT_EQ(g.RegArmy[0], 0);
        EXPECT_EQ(g.RegArmy[1], kTroopCap);
    }
    {
        SCOPED_TRACE("recruits");
        PlayWorld w;
        GameScript& g = w.g();
        g.RegArmy[3] = kTroopCap - 1;
        g.reqruitedTroopsToBeDeployed = true;
        g.reqruitedTroops = 1000;
        w.Tap(3);
        EXPECT_EQ(g.RegArmy[3], kTroopCap);
    }
    {
        SCOPED_TRACE("gift to an ally");
        PlayWorld w;
        GameScript& g = w.g();
        // Spain holds region 9, so listing its colour makes the receiver an ally.
        g.myAllies[0] = g.SpainColor;
        g.RegArmy[8] = kTroopCap;
        g.RegArmy[9] = kTroopCap;
        g.SendTroopsToAlly(8, 9);
        EXPECT_EQ(g.RegArmy[8], 0);
        EXPECT_EQ(g.RegArmy[9], kTroopCap);
    }
}

TEST(TroopCap, AnAttackOnAFortifiedFullRegionDoesNotOverflowItsDefence) {
    PlayWorld w;
    GameScript& g = w.g();
    g.RegArmy[8] = 50;
    g.RegArmy[9] = kTroopCap;
    // The cap is a billion and INT32_MAX about 2.147 billion, so a defence factor of 3 would
    // already overflow 32 bits.
    g.RegStronghold[9] = true;
    w.Tap(8);
    w.Tap(9);
    g.troopsToSend = 50;
    w.Click(g.SendButton);
    EXPECT_TRUE(g.RegionIs(9, g.SpainColor)) << "fifty troops cannot take a billion";
    // The fifty may kill some defenders, so a range is checked; a wrapped count would fall far
    // outside it.
    EXPECT_GT(g.RegArmy[9], kTroopCap - 1000);
    EXPECT_LE(g.RegArmy[9], kTroopCap);
    EXPECT_EQ(g.RegArmy[8], 0);
}

TEST(RealToInt, DefinedForEveryReal) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        double v;
        int32_t expected;
    } cases[] = {
        {2.9, 2},           {-2.9, -2},         {0.0, 0},          {2147483647.0, INT32_MAX}, {-2147483648.0, INT32_MIN},
        {1e30, INT32_MAX},  {-1e30, INT32_MIN}, {inf, INT32_MAX},  {-inf, INT32_MIN},         {std::nan(""), 0},
    };
    // Fractions are cut toward zero, values beyond the range clamp to the nearer limit and NaN
    // gives 0. A plain cast of the out-of-range values or NaN would be undefined behaviour.
    for (const auto& c : cases) EXPECT_EQ(RealToInt(c.v), c.expected) << c.v;
}

}  // namespace
}  // namespace conquest
