// The derived indexes against the literal scans: every predicate on many random states of the
// map (the game's map when it is baked, the grid, and a grid with an asymmetric and a doubled
// row), the indexes kept in step through incremental writes, and whole seeded games played by
// both side by side, compared state by state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>

#include "drive/Sim.h"
#include "TurnSupport.h"

namespace conquest {
namespace {

#if !CONQUEST_LITERAL

struct NamedMap {
    std::string name;
    MapData map;
};

// The grid, the grid with odd rows, and the game's map once it is baked.
const std::vector<NamedMap>& Maps() {
    // Built on the first call and kept for the whole run, so the references that M() and the tests
    // take into it stay valid. The game's map goes last, which keeps grid at 0 and the odd grid at
    // 1 whether or not it loads.
    static std::vector<NamedMap> maps;
    if (!maps.empty()) return maps;
    maps.push_back({"grid", MakeGridTestMap()});
    MapData odd = MakeGridTestMap();
    std::vector<int32_t>& row46 = odd.regions[46].neighbours;
    // The erase relies on 45 being in the row: std::find would otherwise return end(), which erase
    // must not be given.
    row46.erase(std::find(row46.begin(), row46.end(), 45));  // 45 lists 46, 46 not 45
    odd.regions[300].neighbours.push_back(301);             // 300 lists 301 twice
    odd.regions[500].neighbours.push_back(700);             // a far region, one way only
    maps.push_back({"grid with odd rows", odd});
    MapData game;
    std::string error;
    bool standIn = false;
    if (LoadGameMap(game, error, "", &standIn) && !standIn) maps.push_back({"game map", game});
    return maps;
}

// The most entries Maps() can return. Test parameters are fixed from this constant, so a map that
// is absent shows up as a skipped test.
constexpr int kMapSlots = 3;

class OnEachMap : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so M() is not reached with an index
        // past the end.
        if (size_t(GetParam()) >= Maps().size()) GTEST_SKIP() << "no baked game map yet";
    }
    const NamedMap& M() const { return Maps()[size_t(GetParam())]; }
};

// A random state: clustered owners (a few nations hold most), now and then a highlighted,
// foreign, barely-off or clearly-off tint, random natives, Rival flags, player, empire and armies.
void Scramble(GameScript& g, Random& rng) {
    // The four draws are independent and may name the same nation twice, which just makes that
    // nation larger.
    int32_t big[4];
    for (int32_t& b : big) b = rng.Range(0, kNationCount);
    for (int32_t r = 0; r < g.RegN; ++r) {
        // The upper bound is exclusive, so kind runs from 0 to 99. Below 70 the owner is one of
        // the four big nations, otherwise any nation; 95 to 98 then replace or nudge the tint,
        // about one region in a hundred for each.
        const int32_t kind = rng.Range(0, 100);
        const Color c = g.NationsColors[size_t(kind < 70 ? big[rng.Range(0, 4)] : rng.Range(0, kNationCount))];
        Tint t = ToTint(c);
        if (kind == 95) t = ToTint(g.MoveColor);
        if (kind == 96) t = ToTint(Color{1, 2, 3, 255});
        if (kind == 97) t.g += 2e-6f;  // still this nation's colour, not its exact tint
        if (kind == 98) t.b += 3e-5f;  // rounds to the colour yet equals none
        g.SetRegionTint(r, t);
    }
    for (int32_t r = 0; r < g.RegN; ++r) {
        // About half the regions are native to their present owner, the rest to a nation drawn at
        // random, which may by chance be the same one.
        g.RegNativeColor[size_t(r)] =
            rng.Range(0, 2) ? g.RegionColor(r) : g.NationsColors[size_t(rng.Range(0, kNationCount))];
        // Two regions in three get a small army of 0 to 49, the others anything up to 4999, so
        // neighbours are often very unevenly matched.
        g.RegArmy[size_t(r)] = rng.Range(0, 3) ? rng.Range(0, 50) : rng.Range(0, 5000);
        g.RegNeedHelp[size_t(r)] = rng.Range(0, 2) == 1;
    }
    g.RebuildDerivedIndexes();  // natives changed in bulk
    const int32_t me = rng.Range(0, 3) ? big[0] : rng.Range(0, kNationCount);
    g.MyColorIndex = me;
    g.MyColor = g.NationsColors[size_t(me)];
    // One state in four gets arbitrary Rival flags, which need not agree with the map. They are
    // written straight into the array, so the indexes have to be told; the other states take their
    // flags from FindRivals.
    if (rng.Range(0, 4) == 0) {
        for (int32_t r = 0; r < g.RegN; ++r) g.Rival[size_t(r)] = rng.Range(0, 2) == 1;
        g.NoteRivalsChanged();
    } else {
        g.FindRivals();
    }
    // These single paints come after the rebuild and the rival flags, so the state that is
    // compared also carries incremental updates and not just a fresh rebuild. A region may be
    // drawn more than once.
    for (int32_t r = 0; r < 40; ++r) g.PaintRegion(rng.Range(0, g.RegN), g.NationsColors[size_t(big[1])]);
    g.empireEmerging = rng.Range(0, 2) == 1;
    g.EmpireColor = rng.Range(0, 5) ? g.NationsColors[size_t(big[rng.Range(0, 4)])] : g.NullColor;
    for (int32_t i = 0; i < kNationCount; ++i) {
        g.militarismPerCountry[size_t(i)] = rng.Range(0.001f, 3.0f);
        g.militaryPower[size_t(i)] = rng.Range(1.0f, 100.0f);
    }
}

// Returns one value, computed in the mode asked for, and leaves the world on the indexes. The
// callers are on the indexes already, so in ASSERT_EQ(g.X(c), Both(...)) it does not matter which
// argument the compiler evaluates first.
template <typename T>
T Both(GameScript& g, bool literal, const std::function<T()>& f) {
    UseLiteral(g, literal);
    T v = f();
    UseLiteral(g, false);
    return v;
}

using DerivedIndexesOn = OnEachMap;

TEST_P(DerivedIndexesOn, EveryPredicateEqualsItsLiteralScanOnRandomStates) {
    {
        const NamedMap& m = M();
        TestWorld w(3, [&m](MapData& out) { out = m.map; });
        GameScript& g = w.g();
        // A fixed seed makes the states repeatable, so the state number in a failure message leads
        // back to the same map and owners.
        Random rng(99);
        for (int state = 0; state < 40; ++state) {
            Scramble(g, rng);
            // Checked before any predicate, so that a stale index is reported as such and not as a
            // wrong answer from one of the comparisons below.
            ASSERT_TRUE(g.DerivedIndexesInStep()) << m.name << ", state " << state;
            const std::string where = m.name + ", state " + std::to_string(state);
            for (int32_t r = 0; r < g.RegN; ++r) {
                // The literal answers for the region are gathered first, then the mode is switched
                // once and the same calls are repeated on the indexes with nothing written in
                // between.
                UseLiteral(g, true);
                const int32_t size = g.AggresiveBySize(r);
                const bool safe = g.IsRegionSafe(r), outnumbered = g.IsRegionOutnumbered(r);
                const float militarism = g.CountryMilitarism(r), power = g.RegionMilitaryPower(r);
                const Color colour = g.ColorOf(r);
                const bool isMine = g.TintIs(r, g.MyColor), isEmpire = g.TintIs(r, g.EmpireColor);
                UseLiteral(g, false);
                ASSERT_EQ(g.AggresiveBySize(r), size) << where << ", region " << r;
                ASSERT_EQ(g.IsRegionSafe(r), safe) << where << ", region " << r;
                ASSERT_EQ(g.IsRegionOutnumbered(r), outnumbered) << where << ", region " << r;
                // The floats are compared exactly, not within a tolerance: a difference in the
                // last bit could tip a later decision and make two seeded games part.
                ASSERT_EQ(g.CountryMilitarism(r), militarism) << where << ", region " << r;
                ASSERT_EQ(g.RegionMilitaryPower(r), power) << where << ", region " << r;
                ASSERT_EQ(g.ColorOf(r), colour) << where << ", region " << r;
                ASSERT_EQ(g.TintIs(r, g.MyColor), isMine) << where << ", region " << r;
                ASSERT_EQ(g.TintIs(r, g.EmpireColor), isEmpire) << where << ", region " << r;
                for (int32_t n : g.Territory[size_t(r)])
                    ASSERT_EQ(g.SameTint(r, n), Both<bool>(g, true, [&] { return g.SameTint(r, n); }))
                        << where << ", regions " << r << " and " << n;
            }
            std::vector<Color> colours(g.NationsColors.begin(), g.NationsColors.end());
            // Beyond the nations come the highlight colour, the null colour, the odd colour
            // Scramble paints for kind 96, and the player's colour, which is in the list twice.
            colours.insert(colours.end(), {g.MoveColor, g.NullColor, Color{1, 2, 3, 255}, g.MyColor});
            for (Color c : colours) {
                ASSERT_EQ(g.IsPeaceFulNation(c), Both<bool>(g, true, [&] { return g.IsPeaceFulNation(c); }))
                    << where << ", colour " << ToHex(c);
                ASSERT_EQ(g.RegionsOccupied(c), Both<int32_t>(g, true, [&] { return g.RegionsOccupied(c); }))
                    << where << ", colour " << ToHex(c);
                ASSERT_EQ(g.ColorToNationID(c), Both<int32_t>(g, true, [&] { return g.ColorToNationID(c); }))
                    << where << ", colour " << ToHex(c);
            }

            // The whole-map operations: the same results from the same state.
            const std::vector<bool> help = g.RegNeedHelp;
            // Both operations below write to the state they read. Their inputs are kept here and
            // put back before the second run; without that the indexed run would start from the
            // literal run's results.
            const bool emerging = g.empireEmerging;
            const Color empire = g.EmpireColor;
            UseLiteral(g, true);
            g.CleanUpNeedHelp();
            g.DetectEmergingEmpire();
            const std::vector<int32_t> literalCounts = g.countMine;
            const std::vector<bool> literalHelp = g.RegNeedHelp;
            const bool literalEmerging = g.empireEmerging;
            const Color literalEmpire = g.EmpireColor;
            UseLiteral(g, false);
            g.RegNeedHelp = help;
            g.empireEmerging = emerging;
            g.EmpireColor = empire;
            g.CleanUpNeedHelp();
            g.DetectEmergingEmpire();
            ASSERT_EQ(g.countMine, literalCounts) << where;
            ASSERT_EQ(g.RegNeedHelp, literalHelp) << where;
            ASSERT_EQ(g.empireEmerging, literalEmerging) << where;
            ASSERT_EQ(g.EmpireColor, literalEmpire) << where;
        }
    }
}

TEST(DerivedIndexes, StayInStepThroughSingleWritesAndRivalRefreshes) {
    TestWorld w(5);
    GameScript& g = w.g();
    g.NewGame(0);
    Random rng(17);
    for (int step = 0; step < 3000; ++step) {
        const int32_t r = rng.Range(0, g.RegN);
        // Draws 0 to 3, so the default case is the value 3 and the four kinds of write are equally
        // likely.
        switch (rng.Range(0, 4)) {
            case 0: g.PaintRegion(r, g.NationsColors[size_t(rng.Range(0, kNationCount))]); break;
            case 1: g.PaintRegion(r, g.MyColor); break;
            case 2:
                // The tint is saved before the highlight goes on; afterwards RegionTint would give
                // the highlight itself.
                g.RegOrigColor[size_t(r)] = g.RegionTint(r);
                g.PaintRegion(r, g.MoveColor);
                g.RestoreRegionTint(r);
                break;
            default: g.FindRivals(); break;
        }
        // Checking at steps 0, 100, 200 and so on keeps the test quick and still narrows a failure
        // to a hundred writes. The check after the loop covers the last 99.
        if (step % 100 == 0) {
            ASSERT_TRUE(g.DerivedIndexesInStep()) << "step " << step;
        }
    }
    EXPECT_TRUE(g.DerivedIndexesInStep());
}

TEST(DerivedIndexes, StayInStepThroughSaveAndLoad) {
    TestWorld w(6);
    GameScript& g = w.g();
    BeginSelfPlay(g, 0);
    for (int t = 0; t < 20; ++t) g.NextTurn();
    g.SaveGame();
    // A different new game between saving and loading replaces the world, so indexes left over
    // from before the load would not match the loaded map.
    g.NewGame(5);
    g.LoadGame();
    EXPECT_TRUE(g.DerivedIndexesInStep());
    // Counted on the indexes first, then again by the literal scan on the same loaded state.
    const int32_t mine = g.RegionsOccupied(g.MyColor);
    UseLiteral(g, true);
    EXPECT_EQ(g.RegionsOccupied(g.MyColor), mine);
}

// Two games of one seed, one on the literal predicates, one on the indexes, turn by turn.
// `prelude` shapes both worlds the same way before the first turn.
void PlayBothAndCompare(const MapData& map, uint64_t seed, int turns, bool autoTurn, const std::string& name,
                        const std::function<void(GameScript&)>& prelude = {}) {
    TestWorld fast(seed, [&map](MapData& m) { m = map; });
    TestWorld literal(seed, [&map](MapData& m) { m = map; });
    // Set once and left on, so this world plays its whole game on the literal scans while the
    // other stays on the indexes.
    UseLiteral(literal.g(), true);
    for (TestWorld* w : {&fast, &literal}) {
        BeginSelfPlay(w->g(), 0);
        if (prelude) prelude(w->g());
    }
    // The worlds must agree before the first turn, otherwise a difference in the set-up would be
    // blamed on turn 1.
    ASSERT_EQ(FullStateHash(fast.g()), FullStateHash(literal.g()));
    int changes = 0;
    for (int t = 1; t <= turns; ++t) {
        // Two games that stand still would also compare equal. Counting the turns that alter the
        // hash shows that there was something to compare.
        const uint64_t before = FullStateHash(fast.g());
        PlayTurn(fast.g(), autoTurn);
        PlayTurn(literal.g(), autoTurn);
        ASSERT_EQ(FullStateHash(fast.g()), FullStateHash(literal.g())) << name << ": the games part in turn " << t;
        changes += FullStateHash(fast.g()) != before;
    }
    EXPECT_EQ(changes, turns) << name << ": every turn changes the world";
    EXPECT_TRUE(fast.g().DerivedIndexesInStep()) << name;
}

// One nation holds 500 regions: the empire rules, the pooling against it and the razing pause.
void EmpireStart(GameScript& g) {
    for (int32_t r = 0; r < 500; ++r) g.PaintRegion(r, g.NationsColors[84]);
    // The player's first region may be among the 500 just painted, so it is given back; the player
    // then still holds land. FindRivals comes last because the owners have changed.
    g.PaintRegion(g.everyFirstRegion[size_t(g.MyColorIndex)], g.MyColor);
    g.FindRivals();
}

struct Scenario {
    const char* name;
    uint64_t seed;
    // A divisor: with 300 turns, a share of 3 plays 100.
    int share;  // of the full number of turns
    bool autoTurn;
    // A null pointer turns into an empty std::function when passed on, and PlayBothAndCompare then
    // skips the prelude.
    void (*prelude)(GameScript&);
};
// The instantiation at the end of the file picks from this table by index with Range(0, 3), so a
// new row needs that range raised too.
const Scenario kScenarios[] = {
    {"end-of-turn sequence", 11, 1, false, nullptr},
    {"self-play turn", 12, 3, true, nullptr},
    {"an emerging empire", 13, 3, false, EmpireStart},
};

// The first number picks the map, the second the scenario.
class SelfPlayEqualsTheLiteralGame : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(SelfPlayEqualsTheLiteralGame, TurnByTurn) {
    const int map = std::get<0>(GetParam());
    if (size_t(map) >= Maps().size()) GTEST_SKIP() << "no baked game map yet";
    const Scenario& s = kScenarios[std::get<1>(GetParam())];
    // Debug builds play fewer turns, the literal game being the slow side; CONQUEST_DIFF_TURNS sets any number.
#ifdef NDEBUG
    int turns = 300;
#else
    int turns = 60;
#endif
    // Replaces either default before the share is applied: a value of 30 gives 30 turns to the
    // first scenario and 10 to the other two.
    if (const char* env = std::getenv("CONQUEST_DIFF_TURNS")) turns = std::atoi(env);
    PlayBothAndCompare(Maps()[size_t(map)].map, s.seed, turns / s.share, s.autoTurn,
                       Maps()[size_t(map)].name + ", " + s.name, s.prelude);
}

INSTANTIATE_TEST_SUITE_P(DerivedIndexes, DerivedIndexesOn, ::testing::Range(0, kMapSlots));
// Three map slots times three scenarios make nine tests, of which the three for the last slot skip
// when the game's map is absent.
INSTANTIATE_TEST_SUITE_P(DerivedIndexes, SelfPlayEqualsTheLiteralGame,
                         ::testing::Combine(::testing::Range(0, kMapSlots), ::testing::Range(0, 3)));

#endif  // !CONQUEST_LITERAL

}  // namespace
}  // namespace conquest
