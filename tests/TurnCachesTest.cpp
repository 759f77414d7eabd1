// What the computer turn remembers or marks, against asking afresh: IsRegionSafe's answers
// through the writes the game makes (conquests, highlights, an empire named and lapsing), and
// the territory walk's marks against a plain search of the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drive/Sim.h"
#include "TurnSupport.h"

namespace conquest {
namespace {

// A mid-game world: real borders, a few big nations and many small ones.
void MidGame(GameScript& g, int turns) {
    BeginSelfPlay(g, 0);
    for (int t = 0; t < turns; ++t) g.NextTurn();
}

#if !CONQUEST_LITERAL
TEST(RegionSafetyMemory, AnswersFollowEveryTintWriteAndEmpireChange) {
    TestWorld w(7);
    GameScript& g = w.g();
    MidGame(g, 30);
    Random rng(5);
    std::vector<bool> before(size_t(g.RegN));
    int changed = 0;
    for (int step = 0; step < 300; ++step) {
        for (int32_t r = 0; r < g.RegN; ++r) before[size_t(r)] = g.IsRegionSafe(r);  // all remembered now
        const int32_t r = rng.Range(0, g.RegN);
        const std::vector<int32_t>& row = g.Territory[size_t(r)];
        std::string what;
        switch (step % 4) {
            case 0:  // a neighbour's conquest
                what = "conquest";
                if (!row.empty()) g.SetRegionTint(r, g.RegionTint(row[size_t(rng.Range(0, int32_t(row.size())))]));
                break;
            case 1:
                what = "uprising";
                g.PaintRegion(r, g.NationsColors[size_t(rng.Range(0, kNationCount))]);
                break;
            case 2:  // highlighted as a target, then put back
                what = "highlight";
                g.RegOrigColor[size_t(r)] = g.RegionTint(r);
                g.PaintRegion(r, g.MoveColor);
                for (int32_t q = 0; q < g.RegN; ++q) before[size_t(q)] = g.IsRegionSafe(q);
                g.RestoreRegionTint(r);
                break;
            default:  // an empire named after region r's holder, or lapsing
                what = "empire";
                g.empireEmerging = !g.empireEmerging;
                g.EmpireColor = g.RegionColor(r);
                break;
        }
        const bool literalToo = step % 60 == 0;
        for (int32_t q = 0; q < g.RegN; ++q) {
            const bool now = g.IsRegionSafe(q);
            ASSERT_EQ(now, g.RegionSafeAfresh(q)) << "step " << step << " (" << what << " at " << r << "), region " << q;
            if (literalToo) {
                UseLiteral(g, true);
                ASSERT_EQ(now, g.IsRegionSafe(q)) << "step " << step << ", region " << q << " against the scan";
                UseLiteral(g, false);
            }
            changed += now != before[size_t(q)];
        }
        ASSERT_TRUE(g.DerivedIndexesInStep()) << "step " << step;
    }
    EXPECT_GT(changed, 300) << "the writes changed answers, so a stale one would have shown";
}
#endif

// The walk as first written: breadth first, each candidate searched for in the list so far.
std::vector<int32_t> WalkBySearch(GameScript& g, int32_t start) {
    std::vector<int32_t> list;
    const bool players = g.RegionIs(start, g.MyColor);
    auto step = [&](int32_t from) {
        for (int32_t n : g.Territory[size_t(from)]) {
            if (std::find(list.begin(), list.end(), n) != list.end() || n == start) continue;
            if (players ? !g.Rival[size_t(n)] : TintEquals(g.RegionTint(n), g.RegionTint(start))) list.push_back(n);
        }
    };
    step(start);
    for (size_t k = 0; k < list.size(); ++k) step(list[k]);
    return list;
}

TEST(TerritoryWalk, ListsWhatAPlainSearchListsInTheSameOrder) {
    for (bool literal : PredicateModes()) {
        TestWorld w(9);
        GameScript& g = w.g();
        MidGame(g, 40);
        UseLiteral(g, literal);
        Random rng(3);
        size_t longest = 0;
        for (int i = 0; i < 300; ++i) {
            if (i % 3 == 0) {  // a barely-off tint: equal to its colour, not its exact tint
                const int32_t r = rng.Range(0, g.RegN);
                Tint t = g.RegionTint(r);
                t.g += 2e-6f;
                g.SetRegionTint(r, t);
            }
            const int32_t start = i % 10 == 0 ? g.everyFirstRegion[size_t(g.MyColorIndex)] : rng.Range(0, g.RegN);
            g.PopulateConnectedRegionsList(start);
            ASSERT_EQ(g.allNeighbouringRegions, WalkBySearch(g, start)) << ModeName(literal) << ", start " << start;
            longest = std::max(longest, g.allNeighbouringRegions.size());
        }
        EXPECT_GT(longest, 20u) << ModeName(literal) << ": some walk crossed a large territory";
        EXPECT_TRUE(std::all_of(g.walkMark.begin(), g.walkMark.end(), [](uint8_t m) { return m == 0; }));
    }
}

}  // namespace
}  // namespace conquest
