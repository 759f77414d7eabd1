// The attack decision for one (source, neighbour) pair. Each case finds a seed whose draws reach
// the branch under test with the chance divisor the rules give, and not with the one a wrong rule
// would give, then watches what the decision does.
#include <gtest/gtest.h>

#include "TurnSupport.h"

namespace conquest {
namespace {

constexpr int32_t kA = 20, kB = 30, kE = 40, kFill = 45;

// Nation A holds F = Cell(6, 6) and nation B holds T = Cell(6, 7) in a world of kFill.
struct Pair {
    TestWorld w{2};
    GameScript& g = w.g();
    const int32_t F = Cell(6, 6), T = Cell(6, 7);
    Pair() {
        g.NewGame(1);
        g.difficulty = 1;  // P = 0.01: no emergency gathering
        g.peaceNum = 300;
        PaintAll(g, kFill);
        for (Color& c : g.RegNativeColor) c = g.NationsColors[kFill];
        Paint(g, {F}, kA);
        Paint(g, {T}, kB);
        Native(F, kA);
        Native(T, kB);
        g.FindRivals();
        g.militarismPerCountry[kA] = g.militarismPerCountry[kE] = 10;
        std::fill(g.RegArmy.begin(), g.RegArmy.end(), 100);
    }
    void Native(int32_t r, int32_t nation) {
        g.RegNativeColor[size_t(r)] = g.NationsColors[size_t(nation)];
        g.RebuildDerivedIndexes();
    }
    void Armies(int32_t f, int32_t t) {
        g.RegArmy[size_t(F)] = f;
        g.RegArmy[size_t(T)] = t;
    }
    void Empire(int32_t empireRegion) {
        Paint(g, {empireRegion}, kE);
        g.empireEmerging = true;
        g.EmpireColor = g.NationsColors[kE];
    }
    void Decide(uint64_t seed) {
        g.random.Seed(seed);
        g.AIAttack(F, T);
    }
    bool Helped() const { return g.RegNeedHelp[size_t(F)]; }
};

// A seed that passes caution (`q`: 0 for any, -1 for none drawn) and the one-in-three draw,
// then rolls 1 against divisor k but not against `wrong`.
uint64_t RollSeed(int32_t q, int32_t k, int32_t wrong) {
    return SeedWhere([=](Random& r) {
        if (q >= 0) {
            int32_t drawn = r.Range(1, 11);
            if (q > 0 && drawn != q) return false;
        }
        if (r.Range(0, 3) != 1) return false;
        Random other = r;
        return r.Range(0, k) == 1 && other.Range(0, wrong) != 1;
    });
}

TEST(AIAttack, ChanceDivisorOfEachRule) {
    // X = militarism 10 x size 2 x (1 - 0.01) = 19 for A's one or two regions. A holds only its
    // start-up region F unless a case gives it a conquest.
    struct Case {
        const char* what;
        int32_t k, wrong;
        std::function<void(Pair&)> shape;
    } cases[] = {
        {"one of its own start-up regions: 2", 2, 19, [](Pair& p) { p.Native(p.T, kA); }},
        {"a peaceful nation: peaceNum", 300, 19, [](Pair&) {}},
        {"a nation with a conquest: X", 19, 300, [](Pair& p) { Paint(p.g, {Cell(20, 20)}, kA); }},
        {"difficulty 100: X is 0, so 2", 2, 19,
         [](Pair& p) {
             Paint(p.g, {Cell(20, 20)}, kA);
             p.g.difficulty = 100;
         }},
        {"empire target: 2", 2, 19, [](Pair& p) { p.Empire(p.T); }},
        {"empire source, own start-up target: 2", 2, 19,
         [](Pair& p) {
             p.Native(p.F, kE);
             p.Native(p.T, kE);
             p.Empire(p.F);
         }},
        {"empire source, peaceful or not: X", 19, 300,
         [](Pair& p) {
             p.Native(p.F, kE);
             p.Empire(p.F);
         }},
    };
    for (bool literal : PredicateModes())
        for (const Case& c : cases)
            for (bool rightSeed : {true, false}) {
                Pair p;
                UseLiteral(p.g, literal);
                c.shape(p);
                p.Armies(5, 1000);  // never dares: a roll shows only as a help request
                p.Decide(rightSeed ? RollSeed(0, c.k, c.wrong) : RollSeed(0, c.wrong, c.k));
                EXPECT_EQ(p.Helped(), rightSeed) << c.what << (rightSeed ? "" : " (the wrong divisor's seed)") << ", "
                                                 << ModeName(literal);
                EXPECT_EQ(p.g.RegArmy[size_t(p.F)], 5);
            }
}

TEST(AIAttack, AStrongholdMakesTheSourceCautious) {
    for (bool literal : PredicateModes())
        for (bool rightSeed : {true, false}) {
            Pair p;
            UseLiteral(p.g, literal);
            Paint(p.g, {Cell(20, 20)}, kA);  // not peaceful
            p.g.RegStronghold[size_t(p.F)] = true;
            p.Armies(5, 1000);
            // Caution 3: X = 3 x 10 x 2 x 0.99 = 59; no caution draw.
            p.Decide(rightSeed ? RollSeed(-1, 59, 19) : RollSeed(-1, 19, 59));
            EXPECT_EQ(p.Helped(), rightSeed) << ModeName(literal);
        }
    // q = 1: it attacks only what it outnumbers or equals.
    for (int32_t target : {5, 6}) {
        Pair p;
        p.Native(p.T, kA);
        p.g.RegStronghold[size_t(p.F)] = true;
        p.Armies(5, target);
        p.Decide(RollSeed(-1, 2, 59));
        EXPECT_EQ(p.g.RegArmy[size_t(p.F)] != 5, target == 5) << target;
    }
}

TEST(AIAttack, ABoldSourceAttacksUpToTenTimesItsTroops) {
    struct Case {
        int32_t q, source, target;
        bool battle, help;
    } cases[] = {
        {10, 10, 109, true, true},  // 109 / 10 = 10: dares
        {10, 10, 110, false, true},
        {1, 5, 8, false, true},  // the help request comes with or without a battle
        {2, 5, 8, true, true},
        {1, 8, 8, true, false},
    };
    for (const Case& c : cases) {
        Pair p;
        p.Native(p.T, kA);  // k = 2
        p.Armies(c.source, c.target);
        const uint64_t seed = RollSeed(c.q, 2, 19);
        p.Decide(seed);
        const bool conquered = p.g.RegionIs(p.T, p.g.NationsColors[kA]);
        const bool fought = p.g.RegArmy[size_t(p.F)] != c.source;  // the attackers left
        EXPECT_EQ(fought, c.battle) << "q " << c.q << ", " << c.source << " on " << c.target;
        // A won battle clears the request; a lost one leaves it.
        EXPECT_EQ(p.Helped(), c.help && !conquered) << "q " << c.q << ", " << c.source << " on " << c.target;
    }
}

TEST(AIAttack, MovesWithinTheNation) {
    // T belongs to A as well; Cell(5, 7) above it is A's or B's to make T safe or not.
    struct Case {
        const char* what;
        bool help, tSafe;
        int32_t f, t;
        int32_t sides;  // the move's own draw: Range(0, sides) is 1
        int32_t expectF, expectT;
    } cases[] = {
        {"help from a safe region: half in tens", true, true, 5, 95, 2, 50, 50},
        {"an empty source is helped as well", false, true, 0, 95, 2, 45, 50},
        {"help from an unsafe region: three tenths", true, false, 5, 95, 5, 32, 68},
        {"a safe stronger source evens out", false, true, 100, 31, 5, 65, 65},
    };
    for (bool literal : PredicateModes())
        for (const Case& c : cases) {
            Pair p;
            UseLiteral(p.g, literal);
            for (int32_t r : {p.T, Cell(5, 6), Cell(7, 6), Cell(6, 5), Cell(5, 7), Cell(7, 7), Cell(6, 8)})
                Paint(p.g, {r}, kA);
            if (!c.tSafe) Paint(p.g, {Cell(5, 7)}, kB);
            p.g.RegNeedHelp[size_t(p.F)] = c.help;
            p.Armies(c.f, c.t);
            const uint64_t seed = SeedWhere([&](Random& r) {
                r.Range(1, 11);
                return r.Range(0, 3) == 1 && r.Range(0, c.sides) == 1;
            });
            p.Decide(seed);
            EXPECT_EQ(p.g.RegArmy[size_t(p.F)], c.expectF) << c.what << ", " << ModeName(literal);
            EXPECT_EQ(p.g.RegArmy[size_t(p.T)], c.expectT) << c.what << ", " << ModeName(literal);
        }
}

TEST(AIAttack, WhileAnEmpireEmergesTheOthersPoolInsteadOfFighting) {
    for (bool literal : PredicateModes()) {
        {
            // Two non-empire nations side by side never fight.
            Pair p;
            UseLiteral(p.g, literal);
            p.Empire(Cell(20, 20));
            p.Native(p.T, kA);
            for (uint64_t seed = 1; seed <= 300; ++seed) {
                p.Armies(1000, 0);
                p.Decide(seed);
                ASSERT_TRUE(p.g.RegionIs(p.T, p.g.NationsColors[kB])) << "seed " << seed << ", " << ModeName(literal);
            }
        }
        const uint64_t evenOut = SeedWhere([](Random& r) {
            r.Range(1, 11);
            return r.Range(0, 3) == 1 && r.Range(0, 5) == 1;
        });
        // A safe stronger region gives a weaker neighbour of another nation, even the player, half the difference.
        for (bool players : {false, true}) {
            Pair p;
            UseLiteral(p.g, literal);
            p.Empire(Cell(20, 20));
            if (players) Paint(p.g, {p.T}, p.g.MyColorIndex);
            p.Armies(100, 10);
            p.Decide(evenOut);
            EXPECT_EQ(p.g.RegArmy[size_t(p.F)], 55) << ModeName(literal);
            EXPECT_EQ(p.g.RegArmy[size_t(p.T)], 55) << ModeName(literal);
        }
        // A region asking for help draws three tenths from a safe neighbour, but never from the player's.
        const uint64_t pool = SeedWhere([](Random& r) {
            r.Range(1, 11);
            return r.Range(0, 3) == 1 && r.Range(0, 2) == 1;
        });
        for (bool players : {false, true}) {
            Pair p;
            UseLiteral(p.g, literal);
            p.Empire(Cell(20, 20));
            if (players) Paint(p.g, {p.T}, p.g.MyColorIndex);
            p.g.RegNeedHelp[size_t(p.F)] = true;
            p.Armies(5, 95);
            p.Decide(pool);
            EXPECT_EQ(p.g.RegArmy[size_t(p.F)], players ? 5 : 32) << ModeName(literal);
        }
        // From a neighbour the empire threatens, a region asking for help draws one tenth (one in five).
        const uint64_t share = SeedWhere([](Random& r) {
            r.Range(1, 11);
            return r.Range(0, 3) == 1 && r.Range(0, 5) == 1;
        });
        for (bool players : {false, true}) {
            Pair p;
            UseLiteral(p.g, literal);
            p.Empire(Cell(6, 8));
            if (players) Paint(p.g, {p.T}, p.g.MyColorIndex);
            p.g.FindRivals();
            ASSERT_FALSE(p.g.IsRegionSafe(p.T)) << ModeName(literal);
            p.g.RegNeedHelp[size_t(p.F)] = true;
            p.Armies(5, 95);
            p.Decide(share);
            EXPECT_EQ(p.g.RegArmy[size_t(p.F)], players ? 5 : 14) << ModeName(literal);
            EXPECT_EQ(p.g.RegArmy[size_t(p.T)], players ? 95 : 86) << ModeName(literal);
        }
    }
}

TEST(AIAttack, EmergencyGatheringPullsInSafeConnectedTroops) {
    // A holds the 3 x 3 block of rows 10-12, columns 10-12; F is its left middle, T its centre,
    // the only safe region of the block. Eight regions are connected to F, so the centre is
    // emptied into F when its draw from [4, 9) is 8.
    const int32_t F = Cell(11, 10), centre = Cell(11, 11);
    auto gatherSeed = [](int32_t wMax, int32_t wMin, bool pull) {
        return SeedWhere([=](Random& r) {
            r.Range(1, 11);
            r.Range(0, 3);
            int32_t w = r.Range(1, 3001);
            return w >= wMin && w <= wMax && (r.Range(4, 9) == 8) == pull;
        });
    };
    struct Case {
        const char* what;
        float difficulty;
        uint64_t seed;
        bool walked, gathered;
    } cases[] = {
        {"w 39 at difficulty 40, pulled", 40, gatherSeed(39, 39, true), true, true},
        {"w below 40, not drawn out", 40, gatherSeed(39, 1, false), true, false},
        {"w 40 at difficulty 40", 40, gatherSeed(40, 40, true), false, false},
        {"difficulty 1 never", 1, gatherSeed(39, 1, true), false, false},
    };
    for (bool literal : PredicateModes())
        for (const Case& c : cases) {
            TestWorld w(2);
            GameScript& g = w.g();
            UseLiteral(g, literal);
            g.NewGame(1);
            PaintAll(g, kB);
            for (int32_t row = 10; row <= 12; ++row)
                for (int32_t col = 10; col <= 12; ++col) Paint(g, {Cell(row, col)}, kA);
            g.FindRivals();
            std::fill(g.RegArmy.begin(), g.RegArmy.end(), 100);
            g.RegArmy[size_t(F)] = 10;
            g.RegArmy[size_t(centre)] = 50;
            g.difficulty = c.difficulty;
            g.random.Seed(c.seed);
            g.AIAttack(F, centre);
            EXPECT_EQ(g.allNeighbouringRegions.size(), c.walked ? 8u : 0u) << c.what << ", " << ModeName(literal);
            EXPECT_EQ(g.RegArmy[size_t(F)], c.gathered ? 60 : 10) << c.what << ", " << ModeName(literal);
            EXPECT_EQ(g.RegArmy[size_t(centre)], c.gathered ? 0 : 50) << c.what << ", " << ModeName(literal);
            EXPECT_EQ(g.RegArmy[size_t(Cell(10, 10))], 100) << "unsafe regions keep theirs, " << ModeName(literal);
        }
}

}  // namespace
}  // namespace conquest
