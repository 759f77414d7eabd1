// After the attacks: help requests lapse, empires emerge and fade, regions rise up, allies
// leave, computer strongholds are built and razed; each chance at its edges.
#include <gtest/gtest.h>

#include "TurnSupport.h"

namespace conquest {
namespace {

// Drives the turn's diplomatic and fortification steps one at a time on boards painted for the
// purpose, then checks regions, armies, ally slots and the number of random draws. Each test
// builds a fresh world, paints it, refreshes the rivals where the step depends on them, and calls
// a single step of the game script. Chances are pinned down by searching for a seed whose draws
// meet a condition and seeding the game with it just before the call. Where a rule has several
// predicate modes, the same cases run under each and must agree.
constexpr int32_t kA = 20, kB = 30, kE = 40, kFill = 45;
const int32_t X = Cell(6, 6), Right = Cell(6, 7);

// X has four neighbours, and its request lapses when countMine reaches 4. Only the right-hand
// neighbour varies, so a hostile one leaves the count at 3 and the request standing. While an
// empire emerges, another ordinary nation such as kA counts as friendly too; the empire and the
// player do not.
TEST(CleanUpNeedHelp, ARequestLapsesOnceEveryNeighbourIsAFriendlyRival) {
    struct Case {
        const char* what;
        bool empire;
        int32_t neighbour;  // the nation of X's right-hand neighbour; the rest is kFill like X
        bool kept;
    } cases[] = {
        {"all its own nation's", false, kFill, false},
        {"one of the player's", false, -1, true},
        {"one of another nation's", false, kA, true},
        {"empire: only other non-empire nations", true, kA, false},
        {"empire: one of the empire's", true, kE, true},
        {"empire: one of the player's", true, -1, true},
    };
    for (bool literal : PredicateModes())
        for (const Case& c : cases) {
            TestWorld w;
            GameScript& g = w.g();
            UseLiteral(g, literal);
            g.NewGame(1);
            PaintAll(g, kFill);
            Paint(g, {Right}, c.neighbour < 0 ? g.MyColorIndex : c.neighbour);
            g.FindRivals();
            g.empireEmerging = c.empire;
            g.EmpireColor = g.NationsColors[kE];
            std::fill(g.RegNeedHelp.begin(), g.RegNeedHelp.end(), true);
            g.CleanUpNeedHelp();
            EXPECT_EQ(g.RegNeedHelp[size_t(X)], c.kept) << c.what << ", " << ModeName(literal);
            EXPECT_EQ(g.countMine[size_t(X)], c.kept ? 3 : 4) << c.what << ", " << ModeName(literal);
            // This region lies away from Right, so its neighbours are all kFill and its request
            // has to lapse in every case, including those where X keeps its own.
            EXPECT_FALSE(g.RegNeedHelp[size_t(Cell(20, 20))]) << c.what << ", " << ModeName(literal);
        }
}

// The threshold is strict: 416 of 832 regions is exactly half and makes no empire, while region
// 416 brings the count to 417 and does. Giving region 0 back returns to 416, which clears the flag
// but leaves EmpireColor at the former empire, so the colour alone does not tell whether an empire
// exists.
TEST(EmergingEmpire, MoreThanHalfTheMapAndTheColourStaysAfterwards) {
    for (bool literal : PredicateModes()) {
        TestWorld w;
        GameScript& g = w.g();
        UseLiteral(g, literal);
        PaintAll(g, kFill);
        for (int32_t r = 0; r < 416; ++r) g.PaintRegion(r, g.NationsColors[kE]);
        g.DetectEmergingEmpire();
        EXPECT_FALSE(g.empireEmerging) << "416 is half, " << ModeName(literal);
        EXPECT_EQ(g.EmpireColor, g.NullColor);
        g.PaintRegion(416, g.NationsColors[kE]);
        g.DetectEmergingEmpire();
        EXPECT_TRUE(g.empireEmerging) << ModeName(literal);
        EXPECT_EQ(g.EmpireColor, g.NationsColors[kE]);
        g.PaintRegion(0, g.NationsColors[kFill]);
        g.DetectEmergingEmpire();
        EXPECT_FALSE(g.empireEmerging) << ModeName(literal);
        EXPECT_EQ(g.EmpireColor, g.NationsColors[kE]);
    }
}

TEST(Uprising, ARegionReturnsToItsNativeNationWithHalfItsTroops) {
    // A seed whose 832 draws from [0, 8320) hit 1 exactly once, for some region x.
    int32_t x = -1;
    // The lambda replays the draws of one uprising pass, where the index of the draw is the region
    // it decides. It writes x through the reference and must reset it on every try, so that x
    // belongs to the accepted seed and not to a rejected one. A second hit rejects the seed at
    // once.
    const uint64_t seed = SeedWhere([&x](Random& r) {
        x = -1;
        for (int32_t i = 0; i < 832; ++i)
            if (r.Range(0, 8320) == 1) {
                if (x >= 0) return false;
                x = i;
            }
        return x >= 0;
    });
    struct Case {
        const char* what;
        bool playersHands, stronghold;
        bool rises;
    } cases[] = {
        {"the player's conquest goes back", true, false, true},
        {"already native: only halved", false, false, true},
        {"a stronghold never rises", true, true, false},
    };
    for (const Case& c : cases) {
        TestWorld w;
        GameScript& g = w.g();
        g.NewGame(1);
        if (c.playersHands) g.PaintRegion(x, g.MyColor);
        g.RegStronghold[size_t(x)] = c.stronghold;
        // An odd army shows the rounding: 101 / 2 leaves 50. A stronghold that is hit by the same
        // draw keeps all 101.
        g.RegArmy[size_t(x)] = 101;
        // Any region but x serves as the control; region 1 stands in when x is 0.
        const int32_t other = x == 0 ? 1 : 0, otherArmy = g.RegArmy[size_t(other)];
        g.random.Seed(seed);
        g.Uprising();
        EXPECT_EQ(g.RegionIs(x, g.RegNativeColor[size_t(x)]), c.rises || !c.playersHands) << c.what;
        EXPECT_EQ(g.RegArmy[size_t(x)], c.rises ? 50 : 101) << c.what;
        EXPECT_EQ(g.RegArmy[size_t(other)], otherArmy) << c.what;
        EXPECT_EQ(g.random.Draws(), 832u) << "one draw per region, stronghold or not";
    }
}

TEST(ConsiderBreakingAlliance, ChancesFollowTheAllysSize) {
    // Finds a seed whose first real draw from [0, top] truncates to the wanted whole number. An
    // alliance breaks when that number is 1, so a draw of 1.7 breaks it and draws of 0.9 or 2.0 do
    // not.
    auto realSeed = [](float top, int32_t wanted) {
        return SeedWhere([=](Random& r) { return int32_t(r.Range(0.0f, top)) == wanted; });
    };
    // The upper bound is 6000 divided by the ally's regions: 6000 for one region and 60 for a
    // hundred, so larger allies leave more readily. The last case uses a seed that would break the
    // alliance of a one-region ally, yet an ally without regions draws nothing and stays in its
    // slot.
    struct Case {
        const char* what;
        int32_t allyRegions;
        uint64_t seed;
        bool broken;
    } cases[] = {
        {"one region, the draw from [0, 6000] in [1, 2)", 1, realSeed(6000, 1), true},
        {"one region, the draw at 2", 1, realSeed(6000, 2), false},
        {"one region, the draw at 0", 1, realSeed(6000, 0), false},
        {"100 regions: [0, 60]", 100, realSeed(60, 1), true},
        {"no region left keeps its slot", 0, realSeed(6000, 1), false},
    };
    for (const Case& c : cases) {
        TestWorld w;
        GameScript& g = w.g();
        g.NewGame(1);
        PaintAll(g, kFill);
        Paint(g, {0}, g.MyColorIndex);
        for (int32_t r = 1; r <= c.allyRegions; ++r) g.PaintRegion(r, g.NationsColors[kA]);
        g.FindRivals();
        g.myAllies[4] = g.NationsColors[kA];
        g.random.Seed(c.seed);
        g.ConsiderBreakingAlliance();
        EXPECT_EQ(g.myAllies[4] == g.NullColor, c.broken) << c.what;
        EXPECT_EQ(g.random.Draws(), c.allyRegions > 0 ? 1u : 0u) << c.what;
    }
}

TEST(ConsiderBreakingAlliance, AlliesLeaveAnEmpireOneInTenWhateverTheirSize) {
    // The two draws fall to the occupied slots in order: slot 2 draws the 1 and leaves, slot 9
    // draws something else and stays. Under an empire the bound is 10 for both, without regard to
    // their regions.
    const uint64_t seed = SeedWhere([](Random& r) { return r.Range(0, 10) == 1 && r.Range(0, 10) != 1; });
    TestWorld w;
    GameScript& g = w.g();
    g.NewGame(1);
    g.empireEmerging = true;
    g.EmpireColor = g.MyColor;
    g.myAllies[2] = g.NationsColors[kA];  // holds its start-up regions
    g.myAllies[9] = g.NationsColors[kB];
    g.random.Seed(seed);
    g.ConsiderBreakingAlliance();
    EXPECT_EQ(g.myAllies[2], g.NullColor);
    EXPECT_EQ(g.myAllies[9], g.NationsColors[kB]);
    EXPECT_EQ(g.random.Draws(), 2u);  // empty slots draw nothing
}

// The board has a single nation, so X is never threatened and its stronghold can only be razed.
// Each seed's first draw is predicted with a separate generator and compared with what happened.
// About 30 of 300 should go, and the loose bounds of 16 to 44 check that the seeds really show
// both outcomes.
TEST(StrongholdAI, ASafeStrongholdIsRazedOneTimeInTen) {
    TestWorld w;
    GameScript& g = w.g();
    g.NewGame(1);
    PaintAll(g, kFill);
    g.FindRivals();
    int32_t razed = 0;
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        // The world is reused across seeds, so a razed stronghold is put back, both its flag and
        // its tower objects, before the next try.
        if (!g.RegStronghold[size_t(X)]) {
            g.RegStronghold[size_t(X)] = true;
            g.InstantiateTowers(X);
        }
        g.random.Seed(seed);
        g.StrongholdAI();
        Random r(seed);
        const bool want = r.Range(0, 10) == 1;
        ASSERT_EQ(!g.RegStronghold[size_t(X)], want) << "seed " << seed;
        razed += want;
    }
    EXPECT_GT(razed, 15);
    EXPECT_LT(razed, 45);
}

TEST(StrongholdAI, BuildsInThreatenedRegionsOverAThousandAndRazesInSafeOnes) {
    const uint64_t build = SeedWhere([](Random& r) { return r.Range(0, 5) == 1; });
    const uint64_t raze = SeedWhere([](Random& r) { return r.Range(0, 10) == 1; });
    // The draws column covers the whole board, so a 0 proves that the conditions are checked
    // before the chance is drawn. Building costs 1000 troops: 1001 becomes 1, while exactly 1000
    // is not enough and draws nothing.
    struct Case {
        const char* what;
        int32_t army;
        bool players, threatened, fortified, empire;
        uint64_t seed;
        bool fortifiedAfter;
        int32_t armyAfter;
        uint64_t draws;
    } cases[] = {
        {"1000 troops never build", 1000, false, true, false, false, build, false, 1000, 0},
        {"1001 unsafe and outnumbered build", 1001, false, true, false, false, build, true, 1, 1},
        {"the player's region is left alone", 5000, true, true, false, false, build, false, 5000, 0},
        {"a safe region razes", 50, false, false, true, false, raze, false, 50, 1},
        {"no razing while an empire emerges", 50, false, false, true, true, raze, true, 50, 0},
        {"an unsafe stronghold stays", 50, false, true, true, false, raze, true, 50, 0},
    };
    for (bool literal : PredicateModes())
        for (const Case& c : cases) {
            TestWorld w;
            GameScript& g = w.g();
            UseLiteral(g, literal);
            g.NewGame(1);
            PaintAll(g, kFill);
            // With 10 troops each, the other regions are far below the building limit and cannot
            // add draws of their own.
            std::fill(g.RegArmy.begin(), g.RegArmy.end(), 10);
            if (c.players) Paint(g, {X}, g.MyColorIndex);
            if (c.threatened) {
                Paint(g, {Right}, kA);
                // Just over twice X's army: for 1001 troops the neighbour holds 2003, enough to
                // outnumber X, while the neighbour itself is not outnumbered by X.
                g.RegArmy[size_t(Right)] = 2 * c.army + 1;
            }
            if (c.fortified) {
                g.RegStronghold[size_t(X)] = true;
                g.InstantiateTowers(X);
            }
            g.empireEmerging = c.empire;
            g.EmpireColor = g.NationsColors[kE];
            g.RegArmy[size_t(X)] = c.army;
            g.FindRivals();
            g.random.Seed(c.seed);
            g.StrongholdAI();
            const std::string where = std::string(c.what) + ", " + ModeName(literal);
            EXPECT_EQ(bool(g.RegStronghold[size_t(X)]), c.fortifiedAfter) << where;
            // The flag and the scene must agree, so the tower object has to appear with a built
            // stronghold and disappear with a razed one.
            EXPECT_EQ(w.tree().Find("Canvas/Map/" + std::to_string(X) + "/Tower(Clone)") != kNoObject, c.fortifiedAfter)
                << where;
            EXPECT_EQ(g.RegArmy[size_t(X)], c.armyAfter) << where;
            EXPECT_EQ(g.random.Draws(), c.draws) << where;
        }
}

}  // namespace
}  // namespace conquest
