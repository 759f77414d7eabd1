// The computer nations' battle, also the player's dragged attack: occupation shares, strongholds
// on either side, the loss bounds, defeats and tokens.
#include <gtest/gtest.h>

#include <algorithm>

#include "TurnSupport.h"

namespace conquest {
namespace {

constexpr int32_t kS = 20, kT = 30, kThird = 45;

struct Battle {
    TestWorld w{2};
    GameScript& g = w.g();
    const int32_t s = Cell(6, 6), t = Cell(6, 7);
    Battle() {
        g.NewGame(1);
        g.difficulty = 40;
        PaintAll(g, kThird);
        Paint(g, {s}, kS);
        Paint(g, {t}, kT);
        for (Color& c : g.RegNativeColor) c = g.NationsColors[kThird];
        g.RegNativeColor[size_t(t)] = g.NationsColors[kT];
        g.RebuildDerivedIndexes();
        g.FindRivals();
        g.militarismPerCountry[kS] = g.militarismPerCountry[kT] = 1;
    }
    void Armies(int32_t attacker, int32_t defender) {
        g.RegArmy[size_t(s)] = attacker;
        g.RegArmy[size_t(t)] = defender;
    }
    int32_t S() const { return g.RegArmy[size_t(s)]; }
    int32_t T() const { return g.RegArmy[size_t(t)]; }
};

TEST(Battle, AComputerConquestMovesInSixtyPercentAndSendsBackEightToTwenty) {
    Battle b;
    b.Armies(1000, 0);
    b.g.RegNeedHelp[size_t(b.s)] = true;
    b.g.GenerateAttack(b.s, b.t);
    // One exchange: the attacker loses 0..11 of 1000, the empty defender falls.
    EXPECT_TRUE(b.g.RegionIs(b.t, b.g.NationsColors[kS]));
    EXPECT_GE(b.T(), 593);
    EXPECT_LE(b.T(), 600);
    const int32_t n = b.T() * 10 / 6;  // the survivors, within a troop
    EXPECT_GE(b.S(), n * 8 / 100 - 1);
    EXPECT_LE(b.S(), n * 20 / 100 + 1);
    EXPECT_GE(b.g.troopsToLeave, 0.08f);
    EXPECT_LE(b.g.troopsToLeave, 0.2f);
    EXPECT_FALSE(b.g.RegNeedHelp[size_t(b.s)]);
    EXPECT_EQ(b.g.MobilizationTokens[kT], 1);  // t was held by its native nation
    EXPECT_FLOAT_EQ(b.g.militarismPerCountry[kS], 1.02f);
    EXPECT_FLOAT_EQ(b.g.militarismPerCountry[kT], 1.02f);
    EXPECT_FLOAT_EQ(b.g.militaryPower[kS], 99);
    EXPECT_FLOAT_EQ(b.g.militaryPower[kT], 99);
}

TEST(Battle, ThePlayersDraggedArmyMovesInWhole) {
    Battle b;
    Paint(b.g, {b.s}, b.g.MyColorIndex);
    b.Armies(1000, 0);
    b.g.GenerateAttack(b.s, b.t);
    EXPECT_TRUE(b.g.RegionIs(b.t, b.g.MyColor));
    EXPECT_GE(b.T(), 989);
    EXPECT_EQ(b.S(), 0);
    EXPECT_EQ(b.g.troopsToLeave, 0.0f);
}

TEST(Battle, AStrongholdAtTheSourceKeepsHalfAtHomeAndBringsMoreBack) {
    Battle b;
    b.g.RegStronghold[size_t(b.s)] = true;
    b.Armies(2001, 0);  // 1000 stay, 1000 attack, the odd troop is lost
    b.g.GenerateAttack(b.s, b.t);
    EXPECT_TRUE(b.g.RegionIs(b.t, b.g.NationsColors[kS]));
    EXPECT_GE(b.T(), 593);
    EXPECT_LE(b.T(), 600);
    EXPECT_GE(b.g.troopsToLeave, 0.405f);
    EXPECT_LE(b.g.troopsToLeave, 0.45f);
    const int32_t n = b.T() * 10 / 6;
    EXPECT_GE(b.S(), 1000 + n * 405 / 1000 - 1);
    EXPECT_LE(b.S(), 1000 + n * 45 / 100 + 1);
    EXPECT_TRUE(b.g.RegStronghold[size_t(b.s)]);
}

TEST(Battle, AStrongholdDefenderFightsAsItsTroopsTimesTheMultiplier) {
    // Multiplier 5 on 10 troops: strength 50. One attacker, so the defender loses 0 or 1 per
    // exchange; the seed makes the first exchange cost both one, which the defence survives.
    const uint64_t seed = SeedWhere([](Random& r) {
        r.Range(0.08f, 0.2f);
        return r.Range(3, 10) == 5 && r.Range(0, 12) >= 1 && r.Range(0, 2) == 1;
    });
    Battle b;
    b.g.RegStronghold[size_t(b.t)] = true;
    b.Armies(1, 10);
    b.g.random.Seed(seed);
    b.g.GenerateAttack(b.s, b.t);
    EXPECT_TRUE(b.g.RegionIs(b.t, b.g.NationsColors[kT]));
    EXPECT_EQ(b.T(), 49 / 5);
    EXPECT_EQ(b.S(), 0);
    EXPECT_EQ(b.g.MobilizationTokens[kT], 0);
}

TEST(Battle, BothSidesSpentInOneExchangeIsADefeat) {
    const uint64_t seed = SeedWhere([](Random& r) {
        r.Range(0.08f, 0.2f);
        return r.Range(0, 12) >= 1 && r.Range(0, 2) == 1;
    });
    Battle b;
    b.Armies(1, 1);
    b.g.random.Seed(seed);
    b.g.GenerateAttack(b.s, b.t);
    EXPECT_TRUE(b.g.RegionIs(b.t, b.g.NationsColors[kT]));
    EXPECT_EQ(b.T(), 0);
    EXPECT_EQ(b.S(), 0);
    EXPECT_FLOAT_EQ(b.g.militarismPerCountry[kS], 1.02f);  // a defeat calms both sides too
    EXPECT_FLOAT_EQ(b.g.militarismPerCountry[kT], 1.02f);
}

TEST(Battle, NoAttackersNoBattle) {
    for (bool stronghold : {false, true}) {
        Battle b;
        b.g.RegStronghold[size_t(b.s)] = stronghold;
        b.Armies(stronghold ? 1 : 0, 5);
        b.g.GenerateAttack(b.s, b.t);
        EXPECT_EQ(b.S(), stronghold ? 1 : 0);
        EXPECT_EQ(b.T(), 5);
        EXPECT_TRUE(b.g.RegionIs(b.t, b.g.NationsColors[kT]));
        EXPECT_EQ(b.g.militarismPerCountry[kS], 1.0f);
    }
}

TEST(Battle, TokensOnlyForARegionItsNativeNationHeld) {
    Battle b;
    Paint(b.g, {b.t}, kThird);  // occupied: native kT, held by a third nation
    b.Armies(1000, 0);
    b.g.GenerateAttack(b.s, b.t);
    EXPECT_TRUE(b.g.RegionIs(b.t, b.g.NationsColors[kS]));
    EXPECT_EQ(b.g.MobilizationTokens[kT], 0);
    EXPECT_EQ(b.g.MobilizationTokens[kThird], 0);
}

TEST(Battle, TheConquerorInheritsTheStronghold) {
    Battle b;
    b.g.RegStronghold[size_t(b.t)] = true;
    b.Armies(5000, 0);
    b.g.GenerateAttack(b.s, b.t);
    ASSERT_TRUE(b.g.RegionIs(b.t, b.g.NationsColors[kS]));
    EXPECT_TRUE(b.g.RegStronghold[size_t(b.t)]);
    // Now it defends for its new holder: one attacker against any multiplier never takes it back.
    Paint(b.g, {b.s}, kT);
    const int32_t held = b.T();
    b.Armies(1, held);
    b.g.GenerateAttack(b.s, b.t);
    EXPECT_TRUE(b.g.RegionIs(b.t, b.g.NationsColors[kS]));
    EXPECT_GE(b.T(), held - 1);
}

TEST(Battle, LossBoundsFollowTheOtherSidesPower) {
    // Power 1 on both sides: kA = kD = 2, so every exchange costs each side 0 or 1.
    Battle b;
    b.g.difficulty = 100;
    b.g.militaryPower[kS] = b.g.militaryPower[kT] = 1;
    b.Armies(300, 300);
    const uint64_t before = b.g.random.Draws();
    b.g.GenerateAttack(b.s, b.t);
    // The share, two draws per exchange, then one reset factor in each militarism step.
    const uint64_t exchanges = (b.g.random.Draws() - before - 1 - 2) / 2;
    EXPECT_GE(exchanges, 300u);  // the side that fell lost at most one troop per exchange
    EXPECT_EQ(b.g.militaryPower[kS], 1.0f);  // the floor at difficulty 100
    EXPECT_EQ(b.g.militaryPower[kT], 1.0f);
}

TEST(Battle, TheAttackersPowerBoundsTheDefendersLossAndTheDefendersTheAttackers) {
    // Power 100 against 1: the defender loses [0, 100 / 10 + 2) a exchange, the attacker [0, 1 / 10 + 2).
    Battle b;
    b.g.militaryPower[kS] = 100;
    b.g.militaryPower[kT] = 1;
    b.Armies(1000, 100000);
    const uint64_t seed = 7;
    b.g.random.Seed(seed);
    b.g.GenerateAttack(b.s, b.t);
    Random r(seed);
    const float q = b.g.difficulty / 100;
    r.Range(q * q * 0.5f, q * 0.5f);  // the share left behind
    int32_t n = 1000, d = 100000, exchanges = 0;
    while (n > 0 && d > 0) {
        n = std::max(n - r.Range(0, 2), 0);
        d = std::max(d - r.Range(0, 12), 0);
        ++exchanges;
    }
    ASSERT_EQ(n, 0);
    EXPECT_EQ(b.T(), d);
    EXPECT_GT(100000 - d, 5 * exchanges);  // about 5.5 a exchange
}

}  // namespace
}  // namespace conquest
