// Battle odds against simulated battles of the Send button's rules (a generator of the test's own),
// and the battle the open dispatch panel would fight.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <thread>
#include <vector>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "PlayWorld.h"
#include "info/Odds.h"

// The simulated battles are millions of exchanges: optimise them even in the debug build.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O2")
#endif

namespace conquest {
namespace {

// xoshiro256** with an unbiased bounded draw: independent of the game's generator.
class TestRng {
public:
    explicit TestRng(uint64_t seed) {
        for (auto& w : s_) {
            seed += 0x9e3779b97f4a7c15ULL;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            w = z ^ (z >> 31);
        }
    }
    uint64_t Next() {
        const uint64_t r = Rotl(s_[1] * 5, 7) * 9, t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = Rotl(s_[3], 45);
        return r;
    }
    // Uniform in [0, k), by multiply and shift with rejection (no division in the loop).
    int32_t Below(uint32_t k) {
        uint64_t m = uint64_t(uint32_t(Next() >> 32)) * k;
        if (uint32_t(m) < k) {
            const uint32_t floor = uint32_t(-k) % k;
            while (uint32_t(m) < floor) m = uint64_t(uint32_t(Next() >> 32)) * k;
        }
        return int32_t(m >> 32);
    }

private:
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t s_[4];
};

struct Simulated {
    double win = 0, survivors = 0, left = 0;  // chance, mean survivors of a win, mean left after a loss
    int64_t wins = 0, losses = 0;
    double survivorSum = 0, leftSum = 0;
};

// The player's battle as the Send button fights it: the multiplier, then exchanges of losses drawn
// attacker first, until a side is spent; a common last exchange is a defeat.
Simulated Simulate(const BattlePlan& b, int battles, uint64_t seed) {
    TestRng rng(seed);
    Simulated s;
    double& survivors = s.survivorSum;
    double& left = s.leftSum;
    for (int i = 0; i < battles; ++i) {
        const int32_t m = b.mMin + rng.Below(uint32_t(b.mMax - b.mMin));
        int64_t n = b.troops, d = b.defenders * m;
        do {
            n -= rng.Below(uint32_t(b.kA));
            d -= rng.Below(uint32_t(b.kD));
        } while (n > 0 && d > 0);
        n = n < 0 ? 0 : n;
        d = d < 0 ? 0 : d;
        if (n > 0) {
            ++s.wins;
            survivors += double(n);
        } else {
            ++s.losses;
            left += double(d / m);
        }
    }
    return s;
}

struct Case {
    int32_t troops;
    int64_t defenders;
    float playerPower, defenderPower;
    bool stronghold;
};

TEST(Odds, MatchSimulatedBattlesFromOneAgainstOneToFiftyThousand) {
    const Case cases[] = {
        {1, 1, 100, 100, false},      {1, 0, 60, 40, false},        {2, 1, 100, 1, false},
        {5, 5, 100, 100, false},      {10, 8, 60, 40, false},       {20, 20, 100, 100, true},
        {30, 10, 100, 100, true},     {50, 40, 61, 100, false},     {116, 98, 100, 100, false},
        {116, 98, 45, 80, false},     {150, 100, 15, 100, false},   {200, 30, 100, 100, true},
        {500, 450, 70, 80, false},    {1000, 150, 80, 100, true},   {1000, 900, 5, 5, false},
        {3000, 2500, 80, 100, false}, {5000, 1000, 100, 100, true}, {10000, 9000, 100, 100, false},
        {20000, 20000, 100, 95, false}, {50000, 20000, 100, 100, false}, {50000, 20000, 30, 90, false},
        {400, 50, 20, 90, true},      {2500, 300, 100, 100, true},
    };
    constexpr size_t kCases = std::size(cases);
    BattlePlan plans[kCases];
    Simulated sims[kCases];
    for (size_t i = 0; i < kCases; ++i) {
        const Case& c = cases[i];
        plans[i] = BattlePlan{c.troops, c.defenders, AttackerLossBound(c.defenderPower),
                              DefenderLossBound(c.playerPower, c.troops), c.stronghold ? 3 : 1, c.stronghold ? 10 : 2};
    }
    // 100,000 battles a case in chunks, so a few threads share the largest battles too.
    constexpr int kChunks = 10, kBattles = 100000;
    Simulated parts[kCases][kChunks];
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int k = 0; k < 4; ++k)
        workers.emplace_back([&] {
            for (size_t j; (j = next++) < kCases * kChunks;)
                parts[j / kChunks][j % kChunks] = Simulate(plans[j / kChunks], kBattles / kChunks, 1 + j);
        });
    for (auto& t : workers) t.join();
    for (size_t i = 0; i < kCases; ++i) {
        Simulated& s = sims[i];
        for (const Simulated& p : parts[i]) {
            s.wins += p.wins;
            s.losses += p.losses;
            s.survivorSum += p.survivorSum;
            s.leftSum += p.leftSum;
        }
        s.win = double(s.wins) / kBattles;
        s.survivors = s.wins ? s.survivorSum / double(s.wins) : 0;
        s.left = s.losses ? s.leftSum / double(s.losses) : 0;
    }
    for (size_t i = 0; i < kCases; ++i) {
        const Case& c = cases[i];
        const BattleOdds odds = ComputeOdds(plans[i]);
        const Simulated& sim = sims[i];
        SCOPED_TRACE(testing::Message() << c.troops << " v " << c.defenders << (c.stronghold ? " fortified" : "")
                                        << ", powers " << c.playerPower << "/" << c.defenderPower
                                        << (odds.exact ? " (exact)" : " (normal)"));
        EXPECT_NEAR(odds.winChance, sim.win, 0.01);
        // Means over fewer than a thousand battles are too noisy to hold to 2%.
        if (std::getenv("CONQUEST_ODDS_TRACE"))
            std::printf("%6d v %6lld %d  win %.4f sim %.4f  surv %.2f sim %.2f  left %.2f sim %.2f\n", c.troops,
                        (long long)c.defenders, int(odds.exact), odds.winChance, sim.win, odds.survivorsOnWin,
                        sim.survivors, odds.defendersOnLoss, sim.left);
        if (sim.wins >= 1000) {
            EXPECT_NEAR(odds.survivorsOnWin, sim.survivors, 0.02 * sim.survivors + 1e-9);
        }
        if (sim.losses >= 1000) {
            EXPECT_NEAR(odds.defendersOnLoss, sim.left, 0.02 * sim.left + 0.05);
        }
    }
}

TEST(Odds, KnownSmallBattles) {
    // 1 v 0: one exchange, lost when the attacker loses its troop (la of 1..kA-1).
    BattleOdds o = ComputeOdds({1, 0, 6, 2, 1, 2});
    EXPECT_NEAR(o.winChance, 1.0 / 6, 1e-12);
    EXPECT_DOUBLE_EQ(o.survivorsOnWin, 1);
    EXPECT_DOUBLE_EQ(o.defendersOnLoss, 0);
    // 1 v 1, kA = kD = 2: each exchange ends it unless both draw 0; a win needs la 0 and ld 1.
    o = ComputeOdds({1, 1, 2, 2, 1, 2});
    EXPECT_NEAR(o.winChance, 1.0 / 3, 1e-12);
    // Nothing sent: nothing fought, the region keeps its troops.
    o = ComputeOdds({0, 17, 12, 12, 3, 10});
    EXPECT_EQ(o.winChance, 0);
    EXPECT_EQ(o.defendersOnLoss, 17);
    // A defender that cannot lose (kD 1) is never beaten.
    o = ComputeOdds({50, 3, 12, 1, 1, 2});
    EXPECT_EQ(o.winChance, 0);
    EXPECT_NEAR(o.defendersOnLoss, 3, 1e-9);
}

TEST(Odds, TroopsForAChanceAreTheSmallestThatReachIt) {
    for (const Case& c : {Case{0, 40, 60, 40, false}, Case{0, 300, 100, 100, true}, Case{0, 20000, 50, 90, false}}) {
        const int32_t mMin = c.stronghold ? 3 : 1, mMax = c.stronghold ? 10 : 2;
        for (double chance : {0.5, 0.9}) {
            const int32_t n = TroopsForChance(chance, c.defenders, c.playerPower, c.defenderPower, mMin, mMax, 1 << 30);
            ASSERT_GT(n, 0);
            auto at = [&](int32_t troops) {
                return ComputeOdds({troops, c.defenders, AttackerLossBound(c.defenderPower),
                                    DefenderLossBound(c.playerPower, troops), mMin, mMax})
                    .winChance;
            };
            EXPECT_GE(at(n), chance) << c.defenders << " at " << chance;
            EXPECT_LT(at(n - 1), chance) << c.defenders << " at " << chance;
        }
    }
    EXPECT_EQ(TroopsForChance(0.5, 1000, 100, 100, 1, 2, 100), -1) << "out of reach within the cap";
}

TEST(Odds, TheDispatchPanelFightsTheTargetsHolderOnly) {
    PlayWorld w;
    GameScript& g = w.g();
    constexpr int32_t kSource = 8, kEnemy = 9;
    g.RegArmy[kSource] = 300;
    g.RegArmy[kEnemy] = 40;
    g.RegStronghold[kEnemy] = true;
    g.militaryPower[size_t(g.MyColorIndex)] = 55;
    g.militaryPower[size_t(g.ColorToNationID(g.SpainColor))] = 23;
    w.Tap(kSource);
    w.Tap(kEnemy);
    ASSERT_TRUE(g.troopsMenuOpen);
    const uint64_t draws = g.random.Draws();
    DispatchOdds d = OddsForDispatch(g, 500, true);
    EXPECT_EQ(g.random.Draws(), draws) << "odds never draw from the game's generator";
    ASSERT_TRUE(d.battle);
    EXPECT_EQ(d.plan.troops, 300) << "never more than the source holds";
    EXPECT_EQ(d.plan.defenders, 40);
    EXPECT_EQ(d.plan.kD, 7);
    EXPECT_EQ(d.plan.kA, 4);
    EXPECT_EQ(d.plan.mMin, 3);
    EXPECT_EQ(d.plan.mMax, 10);
    EXPECT_GT(d.ninetyTroops, d.evenTroops);
    EXPECT_GT(d.evenTroops, 0);
    EXPECT_EQ(OddsForDispatch(g, 1, false).plan.kD, 2) << "one troop sent: the defender loses 0 or 1";

    g.myAllies[0] = g.SpainColor;
    EXPECT_FALSE(OddsForDispatch(g, 100, true).battle) << "an ally's region";
    g.CloseSendMenu();
    w.Tap(kSource);
    w.Tap(kSource - 1);
    ASSERT_TRUE(g.troopsMenuOpen);
    EXPECT_FALSE(OddsForDispatch(g, 100, true).battle) << "the player's own region";
}

}  // namespace
}  // namespace conquest
