// The Send button: relocation, gifts to allies, battles of random exchanges (replayed draw by
// draw), and what every order does afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "PlayWorld.h"
#include "world/SavedNumbers.h"

namespace conquest {
namespace {

// Portugal's region 8 borders Spain's region 9.
constexpr int32_t kSource = 8, kTarget = 9;

// Opens the send panel from s to t by tapping both, then fixes the order's size. The size is set
// after the taps so that opening the panel cannot overwrite it, and callers click Send without
// running a frame in between. A failed assertion here leaves this helper, not the calling test.
void OpenPanel(PlayWorld& w, int32_t s, int32_t t, int32_t troops) {
    w.Tap(s);
    w.Tap(t);
    ASSERT_TRUE(w.g().troopsMenuOpen);
    w.g().troopsToSend = troops;  // what the after-frame step makes of the slider
}

TEST(Dispatch, RelocationMovesExactlyTheOrder) {
    // Part of the army, none of it and the whole of it: with 500 the source ends at 0 and the
    // target at 520.
    for (int32_t n : {37, 0, 500}) {
        PlayWorld w;
        GameScript& g = w.g();
        g.RegArmy[0] = 500;
        g.RegArmy[1] = 20;
        OpenPanel(w, 0, 1, n);
        const uint64_t draws = g.random.Draws();
        w.Click(g.SendButton);
        EXPECT_EQ(g.RegArmy[0], 500 - n);
        EXPECT_EQ(g.RegArmy[1], 20 + n);
        EXPECT_TRUE(g.RegionIs(1, g.PortugalColor));
        EXPECT_EQ(g.random.Draws(), draws) << "a relocation draws nothing";
        EXPECT_FALSE(g.troopsMenuOpen);
        EXPECT_FALSE(g.attackPlanned);
        EXPECT_FALSE(g.ToSendPanel->ActiveSelf());
    }
}

TEST(Dispatch, AGiftToAnAllyIsNoBattle) {
    PlayWorld w;
    GameScript& g = w.g();
    g.myAllies[3] = g.SpainColor;
    g.RegArmy[kSource] = 300;
    g.RegArmy[kTarget] = 40;
    g.RegStronghold[kTarget] = true;  // the multiplier is drawn even for an ally
    OpenPanel(w, kSource, kTarget, 120);
    EXPECT_EQ(g.allyStatus, "Ally");
    // The count is taken after the panel is open, so the one extra draw belongs to the click: the
    // stronghold's multiplier, with no exchange after it.
    const uint64_t draws = g.random.Draws();
    w.Click(g.SendButton);
    EXPECT_EQ(g.RegArmy[kTarget], 160);
    EXPECT_EQ(g.RegArmy[kSource], 180);
    EXPECT_TRUE(g.RegionIs(kTarget, g.SpainColor));
    EXPECT_EQ(g.random.Draws(), draws + 1);
}

// The end of a battle: m is the stronghold multiplier (1 without one), n the attackers left, and d
// the defenders left, still counted in multiplied strength.
struct Outcome {
    int32_t m, n, d;
};

// The battle as the rules state it: multiplier, then per exchange the attacker's loss and the
// defender's loss, both drawn before either applies.
Outcome Replay(Random r, int32_t N, int32_t defenders, bool stronghold, int32_t kA, int32_t kD) {
    // The generator is a copy, so replaying leaves the caller's untouched. Without a stronghold no
    // multiplier is drawn, which matters because one extra draw would shift all the losses after
    // it.
    Outcome o{stronghold ? r.Range(3, 10) : 1, N, 0};
    o.d = defenders * o.m;
    // The test comes after the exchange, so an empty region still costs one: one attacker against
    // 0 defenders survives a loss of 0 and falls to any higher one.
    do {
        // Two separate statements fix the order of the draws; as arguments of a single call their
        // order would be unspecified.
        int32_t la = r.Range(0, kA);
        int32_t ld = r.Range(0, kD);
        o.n = std::max(o.n - la, 0);
        o.d = std::max(o.d - ld, 0);
    } while (o.n > 0 && o.d > 0);
    return o;
}

TEST(Dispatch, BattlesFollowTheirDrawsToVictoryOrDefeat) {
    struct Case {
        const char* what;
        int32_t N, defenders;
        bool stronghold;
        float myPower, theirPower;
        // The predicate sees the replayed outcome, not the game's, so a case is chosen by the
        // rules and the game is then held to it.
        std::function<bool(const Outcome&)> pick;  // chooses a seed that shows the case
    };
    const Case cases[] = {
        {"both sides fall in the same exchange: a defeat", 1, 1, false, 100, 100,
         [](const Outcome& o) { return o.n == 0 && o.d == 0; }},
        {"an empty region still fights one exchange, and can win it", 1, 0, false, 100, 100,
         [](const Outcome& o) { return o.n == 1; }},
        {"an empty region still fights one exchange, and can lose it", 1, 0, false, 100, 100,
         [](const Outcome& o) { return o.n == 0; }},
        {"a stronghold's defenders fight as m times, the rest divided by m", 40, 10, true, 100, 100,
         [](const Outcome& o) { return o.n == 0 && o.d > o.m && o.d % o.m != 0; }},
        {"a conquered stronghold stays", 300, 2, true, 100, 100, [](const Outcome& o) { return o.n > 0; }},
        {"power 60 against 40: losses below 8 and 6, won", 10, 8, false, 60, 40,
         [](const Outcome& o) { return o.n > 0; }},
        {"power 60 against 40, lost", 10, 8, false, 60, 40, [](const Outcome& o) { return o.n == 0; }},
    };
    for (const Case& c : cases) {
        // Each side's power bounds the other side's loss. With powers 60 and 40, kA is 40 / 10 + 2
        // = 6 and kD is 60 / 10 + 2 = 8.
        const int32_t kA = int32_t(c.theirPower / 10 + 2);
        // The defender's bound is also capped by the order: one attacker with power 100 gives 12,
        // cut to 2.
        const int32_t kD = std::clamp(int32_t(c.myPower / 10 + 2), 1, c.N + 1);
        uint64_t seed = 0;
        Outcome want{};
        // Seed 0 stands for "none found", so the search starts at 1. It stops at the first match,
        // which leaves that seed's outcome in want.
        for (uint64_t s = 1; s < 5000 && !seed; ++s) {
            want = Replay(Random(s), c.N, c.defenders, c.stronghold, kA, kD);
            if (c.pick(want)) seed = s;
        }
        ASSERT_NE(seed, 0u) << c.what;

        PlayWorld w;
        GameScript& g = w.g();
        g.militaryPower[0] = c.myPower;
        g.militaryPower[1] = c.theirPower;
        g.RegArmy[kSource] = 1000;
        g.RegArmy[kTarget] = c.defenders;
        g.RegStronghold[kTarget] = c.stronghold;
        OpenPanel(w, kSource, kTarget, c.N);
        // Seeding comes after the panel is open, so that the click's first draw is the replay's
        // first draw.
        g.random.Seed(seed);
        w.Click(g.SendButton);

        EXPECT_EQ(g.RegArmy[kSource], 1000 - c.N) << c.what;  // the whole order is spent either way
        // Attackers left decide the winner. When both sides reach 0 in one exchange, the region
        // stays Spain's with an army of 0.
        if (want.n > 0) {
            EXPECT_TRUE(g.RegionIs(kTarget, g.MyColor)) << c.what;
            EXPECT_EQ(g.RegArmy[kTarget], want.n) << c.what;
            EXPECT_FALSE(g.Rival[kTarget]) << c.what;
        } else {
            EXPECT_TRUE(g.RegionIs(kTarget, g.SpainColor)) << c.what;
            // Multiplied strength turns back into troops by integer division: 10 left at a
            // multiplier of 4 makes 2.
            EXPECT_EQ(g.RegArmy[kTarget], want.d / want.m) << c.what;
            EXPECT_TRUE(g.Rival[kTarget]) << c.what;
        }
        EXPECT_EQ(bool(g.RegStronghold[kTarget]), c.stronghold) << c.what;
    }
}

TEST(Dispatch, ConqueringANativeHeldRegionGivesItsNationAToken) {
    for (bool thirdNation : {false, true}) {
        PlayWorld w;
        GameScript& g = w.g();
        if (thirdNation) w.Give(kTarget, 2);  // France took Spain's region first
        // No seed is chosen here: 5000 against 1 makes victory all but certain, and the assertion
        // on the owner guards the rest.
        g.RegArmy[kSource] = 5000;
        g.RegArmy[kTarget] = 1;
        OpenPanel(w, kSource, kTarget, 5000);
        w.Click(g.SendButton);
        ASSERT_TRUE(g.RegionIs(kTarget, g.MyColor));
        // The token goes to Spain, index 1, when its own region is taken from it. When France held
        // the region, neither the native nation nor the loser gets one.
        EXPECT_EQ(g.MobilizationTokens[1], thirdNation ? 0 : 1);
        EXPECT_EQ(g.MobilizationTokens[2], 0);
    }
}

TEST(Dispatch, TokensStopAtTheirCapAndTheGameStillSaves) {
    PlayWorld w;
    GameScript& g = w.g();
    g.MobilizationTokens[1] = kTokenCap;
    g.RegArmy[kSource] = 5000;
    g.RegArmy[kTarget] = 1;
    OpenPanel(w, kSource, kTarget, 5000);
    w.Click(g.SendButton);
    ASSERT_TRUE(g.RegionIs(kTarget, g.MyColor));
    EXPECT_EQ(g.MobilizationTokens[1], kTokenCap);
    // Saving after the conquest checks that a count at the cap is still accepted when the stored
    // game is examined.
    g.SaveGame();
    EXPECT_FALSE(g.StoredGameDamaged());
}

TEST(Dispatch, AnOrderOfNothingStillRunsTheFollowUps) {
    PlayWorld w;
    GameScript& g = w.g();
    // Starting far from the target makes the step visible: one move gives 4 + 96 * 0.9 = 90.4,
    // while a second would give 81.76.
    g.difficulty = 100;
    const int32_t before = g.RegArmy[kTarget];
    OpenPanel(w, kSource, kTarget, 0);
    w.Click(g.SendButton);
    EXPECT_EQ(g.RegArmy[kTarget], before);
    EXPECT_TRUE(g.RegionIs(kTarget, g.SpainColor));
    EXPECT_FALSE(g.troopsMenuOpen);
    // 9 regions of 832: the difficulty target is 4, and the difficulty moves there once.
    EXPECT_FLOAT_EQ(g.difficulty, 4.0f + (100.0f - 4.0f) * 0.9f);
}

TEST(Dispatch, TakingTheLastRegionWinsTheGame) {
    PlayWorld w;
    GameScript& g = w.g();
    for (int32_t r = 0; r < g.RegN; ++r)
        if (r != kTarget) g.PaintRegion(r, g.MyColor);
    // The borders are worked out after the painting, when the target is the one region left to
    // take.
    g.FindRivals();
    g.RegArmy[kSource] = 5000;
    g.RegArmy[kTarget] = 1;
    OpenPanel(w, kSource, kTarget, 5000);
    w.Click(g.SendButton);
    EXPECT_TRUE(g.youWon);
    EXPECT_TRUE(g.gameOver);
}

// The source can lose troops while the panel is open (a drag can empty it).
TEST(Dispatch, NeverSendsMoreThanTheSourceHolds) {
    struct Case {
        const char* what;
        int32_t target;
        bool ally;
    } cases[] = {{"relocation", 7, false}, {"gift", kTarget, true}, {"battle", kTarget, false}};
    for (const Case& c : cases) {
        PlayWorld w;
        GameScript& g = w.g();
        // The gift and the battle share a target; this alliance alone tells them apart.
        if (c.ally) g.myAllies[0] = g.SpainColor;
        g.RegArmy[kSource] = 400;
        g.RegArmy[kTarget] = 3;
        g.RegArmy[7] = 0;
        OpenPanel(w, kSource, c.target, 400);
        // The order still says 400 when the source drops to 30, so the click has to cut it: 30
        // arrive in the empty region 7, and the ally ends with 3 + 30 = 33. For the battle just
        // the source is checked, since the rest depends on the draws.
        g.RegArmy[kSource] = 30;
        w.Click(g.SendButton);
        EXPECT_EQ(g.RegArmy[kSource], 0) << c.what;
        if (c.target == 7) {
            EXPECT_EQ(g.RegArmy[7], 30) << c.what;
        }
        if (c.ally) {
            EXPECT_EQ(g.RegArmy[kTarget], 33) << c.what;
        }
    }
}

}  // namespace
}  // namespace conquest
